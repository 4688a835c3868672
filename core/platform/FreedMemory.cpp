#include "platform/FreedMemory.h"

// Any header of the C library, before the test below: it is what says which C library this is
// (__GLIBC__), and without it the trim would be compiled out everywhere.
#include <cstdlib>

#include "platform/SanitizedHeap.h"

#if defined(__GLIBC__) && !defined(TESSELMO_SANITIZED_HEAP)
#define TESSELMO_TRIMMED_HEAP 1
#include <malloc.h>
#endif

namespace tesselmo::sys {

void ReturnFreedMemory() noexcept {
#ifdef TESSELMO_TRIMMED_HEAP
    malloc_trim(0);
#endif
}

void KeepFreedMemoryReturnable() noexcept {
#ifdef TESSELMO_TRIMMED_HEAP
    // Left to itself the C library raises both limits each time it frees a large block, up to
    // 32 MiB and 64 MiB, and a long list's text is such a block. From then on a preview's large
    // blocks (its whole text, the document's growing buffer) are carved from the heap among
    // the list's small ones, and the next list's small blocks fill the holes they leave, around
    // the old list's: once the old list goes, many pages stay partly used, which no trim can
    // give back, and Previews in a row held half as much again as the first. Fixed limits keep
    // blocks of 4 MiB and more mapped on their own, given back the moment they are freed, and
    // let no heap keep more than 128 KiB free at its top.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

} // namespace tesselmo::sys

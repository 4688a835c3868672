#pragma once

namespace tesselmo::sys {

// Hands the pages the heap keeps free back to the system. After a long list is freed the C
// library would otherwise hold them for the rest of the process, and its memory would read
// as if the list were still there. Does nothing where the heap does not keep them, or where a
// sanitizer's allocator owns the heap: the C library's trim would then walk arenas that were
// never set up.
void ReturnFreedMemory() noexcept;

// Once, at start: from then on the heap gives large freed blocks and free space
// at the top of each thread's heap back when they are freed, also after a long list was built
// on another thread and freed, so memory levels off at one list's from one list to the next.
// Where ReturnFreedMemory does nothing, so does this.
void KeepFreedMemoryReturnable() noexcept;

} // namespace tesselmo::sys

#pragma once

namespace tesselmo::sys {

// Hands the pages the heap keeps free back to the system. After a long list is freed the C
// library would otherwise hold them for the rest of the process, and its memory would read
// as if the list were still there. Does nothing where the heap does not keep them, or where a
// sanitizer's allocator owns the heap: the C library's trim would then walk arenas that were
// never set up.
void ReturnFreedMemory() noexcept;

} // namespace tesselmo::sys

#include "platform/PageAllocator.h"

#include "platform/SanitizedHeap.h"

#include <sys/mman.h>

namespace tesselmo::sys {

#ifdef TESSELMO_SANITIZED_HEAP
// A sanitizer watches only what its own allocator hands out, and gives it back itself.
void* TakePages(std::size_t bytes) {
    return ::operator new(bytes == 0 ? 1 : bytes);
}

void GivePages(void* pages, std::size_t) noexcept {
    ::operator delete(pages);
}
#else
void* TakePages(std::size_t bytes) {
    void* pages =
        ::mmap(nullptr, bytes == 0 ? 1 : bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return pages;
}

void GivePages(void* pages, std::size_t bytes) noexcept {
    if (pages)
        ::munmap(pages, bytes == 0 ? 1 : bytes);
}
#endif

} // namespace tesselmo::sys

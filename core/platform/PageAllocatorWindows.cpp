#include "platform/PageAllocator.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tesselmo::sys {

void* TakePages(std::size_t bytes) {
    void* pages = VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!pages)
        throw std::bad_alloc();
    return pages;
}

void GivePages(void* pages, std::size_t) noexcept {
    if (pages)
        VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace tesselmo::sys

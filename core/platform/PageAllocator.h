#pragma once

// Memory for the large tables of a passing job, taken from the system in whole pages and
// handed back to it the moment they are freed. The C library's heap keeps what a big
// block leaves behind once its thresholds have grown with earlier big blocks, and a trim
// cannot give back the free top of a thread's own heap: after a check of a million lines
// its tables would stay resident for good. One implementation per platform (mmap,
// VirtualAlloc). Pages not yet written cost no memory, so a generous reserve is free.

#include <cstddef>
#include <new>
#include <vector>

namespace tesselmo::sys {

// Whole pages for bytes, or std::bad_alloc; given back with the same size.
void* TakePages(std::size_t bytes);
void GivePages(void* pages, std::size_t bytes) noexcept;

// A standard allocator over TakePages, for a vector that holds one entry per line.
template <typename T> class PageAllocator {
public:
    using value_type = T;

    PageAllocator() = default;
    template <typename U> PageAllocator(const PageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(TakePages(count * sizeof(T)));
    }
    void deallocate(T* pointer, std::size_t count) noexcept { GivePages(pointer, count * sizeof(T)); }

    template <typename U> bool operator==(const PageAllocator<U>&) const noexcept { return true; }
};

template <typename T> using PageVector = std::vector<T, PageAllocator<T>>;

} // namespace tesselmo::sys

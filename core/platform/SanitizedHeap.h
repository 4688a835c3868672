#pragma once

// TESSELMO_SANITIZED_HEAP is defined where a sanitizer's allocator owns the heap: the C
// library's own heap calls then reach arenas that were never set up, and memory the program
// maps for itself would hide its blocks from the sanitizer.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSELMO_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESSELMO_SANITIZED_HEAP 1
#endif
#endif

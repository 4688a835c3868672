#include "platform/FreedMemory.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSELMO_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESSELMO_SANITIZED_HEAP 1
#endif
#endif

#if defined(__GLIBC__) && !defined(TESSELMO_SANITIZED_HEAP)
#include <malloc.h>
#endif

namespace tesselmo::sys {

void ReturnFreedMemory() noexcept {
#if defined(__GLIBC__) && !defined(TESSELMO_SANITIZED_HEAP)
    malloc_trim(0);
#endif
}

} // namespace tesselmo::sys

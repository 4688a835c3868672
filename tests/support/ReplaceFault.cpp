// rename(2) as the test executable sees it: the C library's, unless a test asked to stop in
// front of it. Kept apart from any file that includes <cstdio>, which declares rename too.

#include "support/RenameFault.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {

int stopFd = -1;

} // namespace

namespace tesselmo::testing {

void StopBeforeNextRename(int notifyFd) {
    stopFd = notifyFd;
}

} // namespace tesselmo::testing

extern "C" int rename(const char* from, const char* to) {
    if (stopFd >= 0) {
        const char stopped = 'r';
        [[maybe_unused]] const ssize_t sent = ::write(stopFd, &stopped, 1);
        for (;;)
            ::pause();
    }
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

/*
 * Starts threads so that a refusal comes back as an empty std::thread.
 */
#include "folders/ThreadStarter.h"

#include <system_error>
#include <utility>

namespace tesselmo {

const ThreadStarter& ThreadStarter::System() {
    static const ThreadStarter system;
    return system;
}

std::thread ThreadStarter::TryStart(std::function<void()> body) const {
    try {
        // A std::system_error from an overriding Start is caught here too; other exceptions pass
        // to the caller.
        return Start(std::move(body));
    } catch (const std::system_error&) {
        return {};
    }
}

std::thread ThreadStarter::Start(std::function<void()> body) const {
    return std::thread(std::move(body));
}

} // namespace tesselmo

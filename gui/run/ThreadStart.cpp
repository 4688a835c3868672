#include "run/ThreadStart.h"

#include <QString>

#ifdef __linux__
#include <pthread.h>
#elif defined(_WIN32)
#include <qt_windows.h>
#endif

#include <utility>

namespace tesselmo::ui {

void NameThisThread(const char* name) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), name);
#elif defined(_WIN32)
    // From Windows 10 on; older systems just leave the thread unnamed.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (setDescription)
        setDescription(GetCurrentThread(), QString::fromUtf8(name).toStdWString().c_str());
#else
    (void)name;
#endif
}

std::jthread StartThread(ThreadJob, ThreadBody body) {
    return std::jthread([body = std::move(body)](std::stop_token stop) {
        NameThisThread(WorkerThreadName);
        body(std::move(stop));
    });
}

} // namespace tesselmo::ui

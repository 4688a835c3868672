#pragma once

// A program started by a test as a process of its own, with its standard output coming back
// through a pipe, that the test can end at once as a crash would (SIGKILL on POSIX,
// TerminateProcess on Windows) or, on POSIX, send a signal. The destructor ends a child that
// is still running. On POSIX the child starts with every signal unblocked and the close
// signals at their defaults, whatever the test itself was started with.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace tesselmo::testing {

class ChildProcess {
public:
    // Starts program with the arguments (UTF-8); Started() tells whether that worked.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
#ifdef _WIN32
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&output_, &write, &inheritable, 0))
            return;
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        std::wstring commandLine = Quote(program.wstring());
        for (const std::string& argument : arguments)
            commandLine +=
                L" " +
                Quote(std::filesystem::path(std::u8string(argument.begin(), argument.end())).wstring());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = write;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
        CloseHandle(write);
#else
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        output_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, closeSignals;
        sigemptyset(&none);
        sigemptyset(&closeSignals);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            sigaddset(&closeSignals, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &closeSignals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const std::string programText = program.string();
        std::vector<std::string> texts{programText};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, programText.c_str(), &actions, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
#endif
    }

    ~ChildProcess() {
        if (Running())
            Kill();
#ifdef _WIN32
        if (output_ != nullptr)
            CloseHandle(output_);
        if (process_ != nullptr)
            CloseHandle(process_);
#else
        if (output_ >= 0)
            ::close(output_);
#endif
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const {
#ifdef _WIN32
        return process_ != nullptr;
#else
        return pid_ > 0;
#endif
    }

    // The next byte the child writes to its standard output, or -1 once it closed it.
    int ReadByte() {
        unsigned char byte = 0;
#ifdef _WIN32
        DWORD got = 0;
        if (!ReadFile(output_, &byte, 1, &got, nullptr) || got != 1)
            return -1;
#else
        if (::read(output_, &byte, 1) != 1)
            return -1;
#endif
        return byte;
    }

#ifndef _WIN32
    // Sends the child a signal; true when it was sent.
    bool Signal(int signal) {
        return Started() && !exited_ && ::kill(pid_, signal) == 0;
    }

    // The next line the child writes to its standard output, without its line end; nothing
    // when it closed its output first (OutputClosed then tells) or wrote no whole line within
    // limit. The limit is a safety net for a child that hangs, not a measure of speed.
    std::optional<std::string> ReadLineWithin(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string line;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watch{output_, POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&watch, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return std::nullopt;
            char c = 0;
            const ssize_t got = ::read(output_, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1) {
                outputClosed_ = got == 0;
                return std::nullopt;
            }
            if (c == '\n')
                return line;
            line += c;
        }
    }

    // True once ReadLineWithin found the child's output closed, as it is when the child ends.
    bool OutputClosed() const {
        return outputClosed_;
    }
#endif

    // Ends the child at once, wherever it is, and waits until it is gone. True when it was
    // the kill that ended it.
    bool Kill() {
        if (!Started() || !Running())
            return false;
#ifdef _WIN32
        constexpr UINT killedCode = 0xDEAD;
        if (!TerminateProcess(process_, killedCode))
            return false;
        return Wait() == static_cast<int>(killedCode);
#else
        ::kill(pid_, SIGKILL);
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_)
            return false;
        exited_ = true;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
#endif
    }

    // Waits for the child to end and gives its exit code, or -1 when it did not exit by itself.
    int Wait() {
#ifdef _WIN32
        if (WaitForSingleObject(process_, INFINITE) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<int>(code);
#else
        int status = 0;
        if (exited_ || ::waitpid(pid_, &status, 0) != pid_)
            return -1;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }

private:
    bool Running() const {
#ifdef _WIN32
        return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
#else
        return pid_ > 0 && !exited_;
#endif
    }

#ifdef _WIN32
    // One argument as CommandLineToArgvW reads it back.
    static std::wstring Quote(const std::wstring& argument) {
        std::wstring quoted = L"\"";
        std::size_t backslashes = 0;
        for (const wchar_t c : argument) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            quoted += c;
        }
        quoted.append(backslashes * 2, L'\\');
        return quoted + L"\"";
    }

    HANDLE process_ = nullptr;
    HANDLE output_ = nullptr;
#else
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    bool outputClosed_ = false;
#endif
};

} // namespace tesselmo::testing

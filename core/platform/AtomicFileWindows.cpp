// The Win32 half of replacing a file whole (AtomicFile.h).

#include "platform/AtomicFile.h"

#include <algorithm>
#include <vector>

#include <windows.h>

namespace tesselmo {

namespace fs = std::filesystem;

namespace {

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A write takes milliseconds; a writer that hangs must not hang us.
constexpr DWORD TurnWaitMs = 2000;

// Sharing with no other writer is the writers' turn on Windows.
HANDLE OpenForTurn(const fs::path& name, DWORD access, DWORD share, DWORD creation) {
    const ULONGLONG deadline = GetTickCount64() + TurnWaitMs;
    for (;;) {
        HANDLE handle =
            CreateFileW(name.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
            GetTickCount64() >= deadline)
            return handle;
        Sleep(2);
    }
}

// Not crash-safe: for a file whose folder refuses new files.
bool UpdateInPlace(const fs::path& target, const ContentsUpdate& update) {
    HANDLE handle = OpenForTurn(target, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes;
    const UpdateVerdict verdict =
        GetFileType(handle) == FILE_TYPE_DISK ? update(bytes) : UpdateVerdict::Refuse;
    bool ok = verdict == UpdateVerdict::Unchanged;
    if (verdict == UpdateVerdict::Replace)
        ok = WriteAll(handle, bytes) && SetEndOfFile(handle) && FlushFileBuffers(handle);
    CloseHandle(handle);
    return ok;
}

bool RewriteInPlace(const fs::path& target, std::string_view bytes) {
    return UpdateInPlace(target, [&](std::string& out) {
        out = bytes;
        return UpdateVerdict::Replace;
    });
}

// A hidden or read-only leftover refuses CREATE_ALWAYS, so it is deleted first.
HANDLE OpenTemp(const fs::path& temp) {
    const DWORD access = GENERIC_WRITE | DELETE;
    HANDLE handle = OpenForTurn(temp, access, 0, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(temp.c_str()))
            handle = OpenForTurn(temp, access, 0, CREATE_ALWAYS);
        else
            SetLastError(ERROR_ACCESS_DENIED);
    }
    return handle;
}

// Renamed while held, so nobody can slip another file in between.
bool RenameOpenFile(HANDLE handle, const fs::path& target) {
    const std::wstring name = target.wstring();
    const std::size_t size = sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(size, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    // A reader of the old file that does not share it for deleting (a virus scanner, say)
    // keeps it from being replaced until it lets go, which takes moments.
    const ULONGLONG deadline = GetTickCount64() + TurnWaitMs;
    for (;;) {
        if (SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(size)))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            GetTickCount64() >= deadline)
            return false;
        Sleep(2);
    }
}

void DeleteOnClose(HANDLE handle) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
}

} // namespace

bool detail::UpdateResolvedFile(const fs::path& target, const ContentsUpdate& update) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file refuses to be replaced, whoever asks: that is what read-only means.
    if (hadOld && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;

    HANDLE handle = OpenTemp(ReplacementTempPath(target));
    if (handle == INVALID_HANDLE_VALUE) {
        if (hadOld && GetLastError() == ERROR_ACCESS_DENIED)
            return UpdateInPlace(target, update);
        return false;
    }
    std::string bytes;
    const UpdateVerdict verdict = update(bytes);
    bool ok = verdict == UpdateVerdict::Unchanged;
    bool renamed = false;
    if (verdict == UpdateVerdict::Replace && WriteAll(handle, bytes) && FlushFileBuffers(handle)) {
        renamed = RenameOpenFile(handle, target);
        // A folder that takes no new names: the file itself may still be written.
        ok = renamed || (hadOld && GetLastError() == ERROR_ACCESS_DENIED && RewriteInPlace(target, bytes));
    }
    if (!renamed)
        DeleteOnClose(handle);
    CloseHandle(handle);
    // The old file's attributes (hidden, say) go over to the new one.
    if (renamed && hadOld)
        SetFileAttributesW(target.c_str(), attributes);
    return ok;
}

} // namespace tesselmo

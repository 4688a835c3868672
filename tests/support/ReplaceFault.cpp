// The replace as the writer process sees it: the system's, unless it was asked to stop in
// front of it. On POSIX the C library's rename is interposed; on Windows the executable's
// import of SetFileInformationByHandle is pointed elsewhere. Kept apart from any file that
// includes <cstdio>, which declares rename too.

#include "support/ReplaceFault.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstring>
#include <windows.h>

namespace {

using SetInfo = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
SetInfo realSetInfo = nullptr;

BOOL WINAPI StoppingSetInfo(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size) {
    if (kind == FileRenameInfo) {
        const char stopped = 'r';
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &stopped, 1, &written, nullptr);
        for (;;)
            Sleep(INFINITE);
    }
    return realSetInfo(file, kind, info, size);
}

// Points the executable's import of name at replacement; the old target is returned.
void* PatchImport(const char* name, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0)
                continue;
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return previous;
        }
    }
    return nullptr;
}

} // namespace

namespace tesselmo::testing {

void StopBeforeNextReplace() {
    realSetInfo = reinterpret_cast<SetInfo>(
        PatchImport("SetFileInformationByHandle", reinterpret_cast<void*>(&StoppingSetInfo)));
    if (realSetInfo == nullptr)
        ExitProcess(3); // the writer would replace unseen; the test sees it end instead
}

} // namespace tesselmo::testing

#else

#include <dlfcn.h>
#include <unistd.h>

namespace {

bool stopping = false;

} // namespace

namespace tesselmo::testing {

void StopBeforeNextReplace() {
    stopping = true;
}

} // namespace tesselmo::testing

extern "C" int rename(const char* from, const char* to) {
    if (stopping) {
        const char stopped = 'r';
        [[maybe_unused]] const ssize_t sent = ::write(STDOUT_FILENO, &stopped, 1);
        for (;;)
            ::pause();
    }
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

#endif

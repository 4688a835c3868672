// Writes the folder the program finds itself in, as UTF-8, into the file named by its one
// argument, so that a test can start a copy of it from a folder of its choosing.

#include "platform/ExePath.h"

#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs
#endif

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
#ifdef _WIN32
    (void)argv;
    // The narrow argument cannot hold every name; the wide command line can.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count != 2)
        return 2;
    const std::filesystem::path out(wide[1]);
    LocalFree(wide);
#else
    const std::filesystem::path out(argv[1]);
#endif
    const std::u8string folder = tesselmo::ExecutableFolder().u8string();
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(folder.data()), static_cast<std::streamsize>(folder.size()));
    return file ? 0 : 1;
}

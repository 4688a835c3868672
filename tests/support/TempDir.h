#pragma once

// A temporary folder for core tests, removed with everything in it at the end of the test.
// Links inside it are removed as links: what they lead to is never entered.

#include "text/Utf8Path.h"
#include "support/TestPlatform.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <cstdlib>
#endif

namespace tesselmo::testing {

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp here: a random name, taken when creating it succeeds (creation fails
        // when the name is in use, so two tests never share a folder).
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("tesselmo-test-" + std::to_string(random()));
            if (CreateDirectoryW(candidate.c_str(), nullptr))
                path_ = candidate;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "tesselmo-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
#endif
    }
    ~TempDir() {
        if (!path_.empty())
            RemoveTree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const {
        return path_;
    }

    // A path below the folder from a UTF-8 name.
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / PathFromUtf8(name);
    }

    std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
        const std::filesystem::path file = *this / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    static void RemoveTree(const std::filesystem::path& top) {
        std::error_code ec;
#ifdef _WIN32
        // The toolchain's remove_all would walk into a junction; read-only entries refuse
        // deletion until the attribute is cleared.
        const DWORD attributes = GetFileAttributesW(top.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return;
        SetFileAttributesW(top.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            DeleteFileW(top.c_str());
            return;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            for (const auto& entry : std::filesystem::directory_iterator(top, ec))
                RemoveTree(entry.path());
        }
        RemoveDirectoryW(top.c_str());
#else
        // Tests may leave folders without write permission behind; give it back first.
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(top, ec);
#endif
    }

    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace tesselmo::testing

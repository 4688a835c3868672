#pragma once

#include <filesystem>

namespace tesselmo {

// The folder that holds the running program's executable, as the operating system
// reports it for this process; empty when it cannot be told. The current directory
// plays no part.
std::filesystem::path ExecutableFolder();

} // namespace tesselmo

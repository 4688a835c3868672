#pragma once

// Stops a process right before its next replace of a file by its new version (rename(2) on
// POSIX, the rename of the open temporary file on Windows), as a crash there would find it:
// the process writes one byte to its standard output and waits to be killed. Only for a
// writer process that a test starts; a process that never calls this replaces as usual.
namespace tesselmo::testing {

void StopBeforeNextReplace();

} // namespace tesselmo::testing

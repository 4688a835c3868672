#pragma once

// Stops a process right before its next rename(2), as a crash there would find it: the
// process writes one byte to notifyFd and waits to be killed. Only for a child process of a
// test; a process that never calls this renames as usual.
namespace tesselmo::testing {

void StopBeforeNextRename(int notifyFd);

} // namespace tesselmo::testing

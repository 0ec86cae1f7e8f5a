#pragma once

namespace ombrelux::launcher {

// The exit code of a child from its wait status: the exit status (0 to 255)
// after a normal end, 128 + N after signal N, whether a core was dumped or not.
int DecodeWaitStatus(int status) noexcept;

}  // namespace ombrelux::launcher

#pragma once

#include <optional>
#include <string>

namespace ombrelux::launcher {

// The path the start executes. A rooted `path` is taken as it is; any other
// is searched for: in the working directory (any object but a directory),
// then in each non-empty PATH entry (a file the launcher may execute).
// Absent when nothing qualifies. Raises the error of a working directory
// that cannot be read.
std::optional<std::string> ResolveHostPath(const std::string& path);

}  // namespace ombrelux::launcher

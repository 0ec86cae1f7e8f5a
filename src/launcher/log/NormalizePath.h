#pragma once

#include <string>
#include <string_view>

namespace ombrelux::launcher {

// Normalises an absolute path by its text alone, without looking at the
// file system: runs of "/" become one, "." segments go, and ".." removes
// itself and the segment before it (at the root only itself). The result
// begins with "/" and ends with "/" only when it is "/".
std::string NormalizePath(std::string_view absolutePath);

}  // namespace ombrelux::launcher

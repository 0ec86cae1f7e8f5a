#pragma once

#include <string>
#include <string_view>

namespace ombrelux::launcher {

// Joins two path texts with one "/"; a rooted second part replaces the first.
// Nothing is normalised or looked up.
std::string JoinPath(std::string_view first, std::string_view second);

}  // namespace ombrelux::launcher

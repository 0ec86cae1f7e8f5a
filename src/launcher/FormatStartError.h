#pragma once

#include <string_view>

#include "launcher/Errors.h"

namespace ombrelux::launcher {

// The error of a failed start: "An error occurred trying to start process
// '{path}' with working directory '{cwd}'. {system message}". When the
// working directory cannot be read, that error is raised instead.
ProcessStartError FormatStartError(int errorNumber, std::string_view path);

}  // namespace ombrelux::launcher

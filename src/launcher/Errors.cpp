#include "launcher/Errors.h"

#include <utility>

namespace ombrelux::launcher {

LauncherError::LauncherError(std::string text, int errorNumber)
    : text_(std::move(text)), errorNumber_(errorNumber) {}

const char* InputOutputError::FullName() const noexcept { return "Ombrelux.Launcher.InputOutputError"; }
const char* MissingFileError::FullName() const noexcept { return "Ombrelux.Launcher.MissingFileError"; }
const char* MissingDirectoryError::FullName() const noexcept { return "Ombrelux.Launcher.MissingDirectoryError"; }
const char* PathTooLongError::FullName() const noexcept { return "Ombrelux.Launcher.PathTooLongError"; }
const char* AccessDeniedError::FullName() const noexcept { return "Ombrelux.Launcher.AccessDeniedError"; }
const char* UnsupportedOperationError::FullName() const noexcept { return "Ombrelux.Launcher.UnsupportedOperationError"; }
const char* InvalidArgumentError::FullName() const noexcept { return "Ombrelux.Launcher.InvalidArgumentError"; }
const char* ArgumentOutOfRangeError::FullName() const noexcept { return "Ombrelux.Launcher.ArgumentOutOfRangeError"; }
const char* ProcessStartError::FullName() const noexcept { return "Ombrelux.Launcher.ProcessStartError"; }

}  // namespace ombrelux::launcher

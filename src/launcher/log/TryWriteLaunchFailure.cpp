#include <new>
#include <string>

#include "launcher/Errors.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// The kind is named by its most specific sub-kind; the text goes in
// unchanged, line feeds and all, since the line escapes it.
void LauncherLog::TryWriteLaunchFailure(const std::exception& exception) {
  std::string message = "ORVA.Host could not be launched. Error=";
  if (const auto* error = dynamic_cast<const LauncherError*>(&exception)) {
    message += error->FullName();
    message += ": ";
    message += error->Text();
  } else if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr) {
    message += kOutOfMemoryErrorName;
    message += ": ";
    message += kOutOfMemoryErrorText;
  } else {
    message += kUnexpectedErrorName;
    message += ": ";
    message += exception.what();
  }
  TryWrite(message);
}

}  // namespace ombrelux::launcher

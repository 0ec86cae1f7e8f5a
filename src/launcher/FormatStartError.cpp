#include "launcher/FormatStartError.h"

#include <string>

#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {

ProcessStartError FormatStartError(int errorNumber, std::string_view path) {
  std::string workingDirectory = CurrentDirectory();
  std::string message = SystemMessage(errorNumber);
  std::string text;
  text.reserve(80 + path.size() + workingDirectory.size() + message.size());
  text.append("An error occurred trying to start process '")
      .append(path)
      .append("' with working directory '")
      .append(workingDirectory)
      .append("'. ")
      .append(message);
  return ProcessStartError(std::move(text), errorNumber);
}

}  // namespace ombrelux::launcher

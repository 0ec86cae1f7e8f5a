#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// One pass from left to right gives the same text as replacing backslashes
// first and then each of the other three, since no replacement produces a
// character that a later one would replace. The four bytes are ASCII, so
// they never occur inside a multi-byte UTF-8 sequence.
std::string LauncherLog::Escape(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size() + value.size() / 8);
  for (const char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '"':
        escaped += "\\\"";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace ombrelux::launcher

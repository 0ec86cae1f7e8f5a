#include "launcher/log/LauncherLog.h"
#include "launcher/log/TimeStamp.h"
#include "launcher/log/WellFormedUtf8.h"

namespace ombrelux::launcher {

namespace {
constexpr std::string_view kLevelAndCategory = " level=Critical category=\"Ombrelux.Launcher\" message=\"";
constexpr std::string_view kLineEnd = "\"\n";
}  // namespace

// The time stamp and the fixed texts are ASCII, so repairing the escaped
// message alone gives the same bytes as repairing the whole line.
std::string LauncherLog::FormatLogLine(const RecordInstant& instant, std::string_view message) {
  const std::string escaped = Escape(message);
  std::string line = FormatTimeStamp(instant);
  line.reserve(line.size() + kLevelAndCategory.size() + escaped.size() + kLineEnd.size());
  line += kLevelAndCategory;
  AppendWellFormedUtf8(line, escaped);
  line += kLineEnd;
  return line;
}

}  // namespace ombrelux::launcher

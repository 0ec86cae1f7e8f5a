#include "launcher/log/FileNameDate.h"

#include <cstdio>

namespace ombrelux::launcher {

// Placeholder until calendar selection lands: always Gregorian.
std::string FormatFileNameDate(const RecordInstant& instant) {
  const CivilDate date = CivilFromDays(LocalDayNumber(instant));
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
  return text;
}

}  // namespace ombrelux::launcher

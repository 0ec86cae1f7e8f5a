#include "launcher/log/TimeStamp.h"

namespace ombrelux::launcher {

namespace {
// Writes `value` right-aligned in `width` digits, zero-padded.
void PutDigits(char* at, int64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}
}  // namespace

std::string FormatTimeStamp(const RecordInstant& instant) {
  const int64_t local = LocalTicks(instant);
  const CalendarDate date = CivilFromDays(local / kTicksPerDay + kFirstDayNumber);
  const int64_t ticksOfDay = local % kTicksPerDay;
  const int64_t secondOfDay = ticksOfDay / kTicksPerSecond;
  const int offset = instant.offsetMinutes < 0 ? -instant.offsetMinutes : instant.offsetMinutes;

  std::string text = "0000-00-00T00:00:00.0000000+00:00";
  PutDigits(&text[0], date.year, 4);
  PutDigits(&text[5], date.month, 2);
  PutDigits(&text[8], date.day, 2);
  PutDigits(&text[11], secondOfDay / 3600, 2);
  PutDigits(&text[14], secondOfDay / 60 % 60, 2);
  PutDigits(&text[17], secondOfDay % 60, 2);
  PutDigits(&text[20], ticksOfDay % kTicksPerSecond, 7);
  text[27] = instant.offsetMinutes < 0 ? '-' : '+';
  PutDigits(&text[28], offset / 60, 2);
  PutDigits(&text[31], offset % 60, 2);
  return text;
}

}  // namespace ombrelux::launcher

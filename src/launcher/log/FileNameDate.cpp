#include "launcher/log/FileNameDate.h"

#include <charconv>

#include "launcher/Errors.h"
#include "launcher/log/FileNameCalendarDate.h"
#include "launcher/log/HebrewNumerals.h"
#include "launcher/log/JapaneseEras.h"
#include "launcher/log/LocaleCalendar.h"

namespace ombrelux::launcher {

namespace {

void AppendDigits(std::string& text, int64_t number, int minimumWidth) {
  char digits[24];
  const size_t length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  if (length < static_cast<size_t>(minimumWidth)) text.append(static_cast<size_t>(minimumWidth) - length, '0');
  text.append(digits, length);
}

}  // namespace

std::string WriteFileNameDate(FileNameCalendar calendar, const CalendarDate& date) {
  if (calendar == FileNameCalendar::kHebrew) {
    return HebrewNumeral(date.year) + "-" + HebrewNumeral(date.month) + "-" + HebrewNumeral(date.day);
  }
  const bool shortYear = calendar == FileNameCalendar::kJapanese || calendar == FileNameCalendar::kRoc;
  std::string text;
  text.reserve(16);
  AppendDigits(text, date.year, shortYear ? 2 : 4);
  text += '-';
  AppendDigits(text, date.month, 2);
  text += '-';
  AppendDigits(text, date.day, 2);
  return text;
}

std::string FormatFileNameDate(FileNameCalendar calendar, int64_t dayNumber,
                               std::span<const int64_t> japaneseEraStartDays) {
  const std::optional<CalendarDate> date = FileNameCalendarDate(calendar, dayNumber, japaneseEraStartDays);
  if (!date) throw ArgumentOutOfRangeError("The local date lies outside the range of the calendar of the log file's name.");
  return WriteFileNameDate(calendar, *date);
}

std::string FormatFileNameDate(const RecordInstant& instant) {
  const FileNameCalendar calendar = LocaleFileNameCalendar();
  const std::span<const int64_t> eraStartDays =
      calendar == FileNameCalendar::kJapanese ? JapaneseEraStartDays() : std::span<const int64_t>{};
  return FormatFileNameDate(calendar, LocalDayNumber(instant), eraStartDays);
}

}  // namespace ombrelux::launcher

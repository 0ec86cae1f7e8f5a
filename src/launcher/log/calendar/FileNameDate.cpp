/*
 * Produces the date text for the log file's name. The locale's calendar is picked first, and
 * Japanese era start days are fetched only when that calendar is Japanese. The day is then
 * converted, with a throw when the calendar has no date for it. Last comes writing, as Hebrew
 * numerals or as zero-padded ASCII digits.
 */
#include "launcher/log/calendar/FileNameDate.h"

#include <algorithm>
#include <charconv>

#include "launcher/Errors.h"
#include "launcher/log/calendar/ConvertToCalendar.h"
#include "launcher/log/calendar/HebrewNumerals.h"
#include "launcher/log/calendar/JapaneseEras.h"
#include "launcher/log/calendar/LocaleCalendar.h"

namespace ombrelux::launcher {

namespace {

// Writes number in ASCII digits, zero-padded to minimumWidth; returns the end.
char* WriteDigits(char* out, int64_t number, int minimumWidth) {
  char digits[24];
  // to_chars writes at most 20 characters for an int64_t (19 digits and a sign), within the
  // 24-byte buffer; the returned end pointer gives the length.
  const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  // Padding only lengthens: year 6 at width 2 gives "06", while year 12345 at width 4 stays
  // "12345".
  for (int i = length; i < minimumWidth; ++i) *out++ = '0';
  return std::copy(digits, digits + length, out);
}

}  // namespace

std::string WriteCalendarDate(CalendarSystem calendar, const CalendarDate& date) {
  if (calendar == CalendarSystem::kHebrew) {
    return HebrewNumeral(date.year) + "-" + HebrewNumeral(date.month) + "-" + HebrewNumeral(date.day);
  }
  // Japanese and Taiwan years count from an era start and stay small, so two digits suffice: Reiwa
  // 6, 3 May gives "06-05-03".
  const bool shortYear = calendar == CalendarSystem::kJapanese || calendar == CalendarSystem::kRoc;
  char text[64];  // three numbers of at most 20 digits and two hyphens
  char* end = WriteDigits(text, date.year, shortYear ? 2 : 4);
  *end++ = '-';
  end = WriteDigits(end, date.month, 2);
  *end++ = '-';
  end = WriteDigits(end, date.day, 2);
  return std::string(text, end);
}

std::string FormatCalendarDate(CalendarSystem calendar, int64_t dayNumber,
                               std::span<const int64_t> japaneseEraStartDays) {
  const std::optional<CalendarDate> date = ConvertToCalendar(calendar, dayNumber, japaneseEraStartDays);
  if (!date) throw ArgumentOutOfRangeError("The local date lies outside the range of the calendar of the log file's name.");
  return WriteCalendarDate(calendar, *date);
}

std::string FormatFileNameDate(int64_t localDayNumber) {
  const CalendarSystem calendar = SelectLocaleCalendar();
  // JapaneseEraStartDays reads from ICU on its first call, so other calendars skip that work and
  // pass an empty span.
  const std::span<const int64_t> eraStartDays =
      calendar == CalendarSystem::kJapanese ? JapaneseEraStartDays() : std::span<const int64_t>{};
  return FormatCalendarDate(calendar, localDayNumber, eraStartDays);
}

}  // namespace ombrelux::launcher

#include "launcher/log/calendar/ConvertToCalendar.h"

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/HebrewCalendar.h"
#include "launcher/log/calendar/HijriCalendar.h"
#include "launcher/log/calendar/JapaneseCalendar.h"
#include "launcher/log/calendar/PersianCalendar.h"
#include "launcher/log/calendar/UmAlQuraCalendar.h"

namespace ombrelux::launcher {

namespace {

constexpr int64_t kFirstRocDay = DaysFromCivil(1912, 1, 1);

// The calendars that differ from the Gregorian one in their year count only.
CalendarDate GregorianWithYearShift(int64_t dayNumber, int64_t yearShift) {
  const CivilDate date = CivilFromDays(dayNumber);
  return CalendarDate{date.year + yearShift, date.month, date.day};
}

}  // namespace

std::optional<CalendarDate> FileNameCalendarDate(FileNameCalendar calendar, int64_t dayNumber,
                                                 std::span<const int64_t> japaneseEraStartDays) {
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) return std::nullopt;
  switch (calendar) {
    case FileNameCalendar::kGregorian:
      return GregorianWithYearShift(dayNumber, 0);
    case FileNameCalendar::kBuddhist:
      return GregorianWithYearShift(dayNumber, 543);
    case FileNameCalendar::kDangi:
      return GregorianWithYearShift(dayNumber, 2333);
    case FileNameCalendar::kRoc:
      if (dayNumber < kFirstRocDay) return std::nullopt;
      return GregorianWithYearShift(dayNumber, -1911);
    case FileNameCalendar::kJapanese:
      return JapaneseDateFromDays(dayNumber, japaneseEraStartDays);
    case FileNameCalendar::kPersian:
      return PersianDateFromDays(dayNumber);
    case FileNameCalendar::kUmAlQura:
      return UmAlQuraDateFromDays(dayNumber);
    case FileNameCalendar::kHijri:
      return HijriDateFromDays(dayNumber);
    case FileNameCalendar::kHebrew:
      return HebrewDateFromDays(dayNumber);
  }
  return std::nullopt;
}

}  // namespace ombrelux::launcher

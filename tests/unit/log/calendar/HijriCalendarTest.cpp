#include "launcher/log/calendar/HijriCalendar.h"

#include <gtest/gtest.h>

#include "unit/log/calendar/IcuDayWalk.h"
#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {
namespace {

constexpr int64_t kFirstDay = DaysFromCivil(622, 7, 18);
constexpr int64_t kLastDay = DaysFromCivil(9999, 12, 31);

// ICU's "islamic-tbla" is the tabular calendar with the same leap years and
// the Thursday epoch, 0622-07-18 in the proleptic Gregorian calendar.
TEST(HijriCalendar, AgreesWithIcuTabularOnEveryDayOfTheSupportedRange) {
  IcuDayWalk icu("ar_SA@calendar=islamic-tbla", kFirstDay);
  for (int64_t day = kFirstDay; day <= kLastDay; ++day, icu.Next()) {
    const CalendarDate expected{icu.Get(UCAL_YEAR), icu.Get(UCAL_MONTH) + 1, icu.Get(UCAL_DATE)};
    ASSERT_TRUE(icu.Ok()) << icu.Status();
    ASSERT_EQ(HijriDateFromDays(day), expected) << "day " << day;
  }
}

TEST(HijriCalendar, KnownDaysAndTheEndsOfTheRange) {
  struct Case {
    CalendarDate civil;
    std::optional<CalendarDate> hijri;
  } cases[] = {
      {{622, 7, 17}, std::nullopt},
      {{622, 7, 18}, CalendarDate{1, 1, 1}},
      {{622, 8, 17}, CalendarDate{1, 2, 1}},        // Muharram has 30 days
      {{623, 7, 6}, CalendarDate{1, 12, 29}},       // year 1 is common: Dhu al-Hijja has 29 days
      {{623, 7, 7}, CalendarDate{2, 1, 1}},
      {{624, 6, 25}, CalendarDate{2, 12, 30}},      // year 2 is leap
      {{2025, 3, 1}, CalendarDate{1446, 9, 2}},     // a day ahead of Um al-Qura's 1 Ramadan
      {{9999, 12, 31}, CalendarDate{9666, 4, 3}},
      {{10000, 1, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HijriDateFromDays(DaysFromCivil(c.civil.year, c.civil.month, c.civil.day)), c.hijri)
        << c.civil.year << '-' << c.civil.month << '-' << c.civil.day;
  }
}

}  // namespace
}  // namespace ombrelux::launcher

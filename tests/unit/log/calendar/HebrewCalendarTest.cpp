#include "launcher/log/calendar/HebrewCalendar.h"

#include <gtest/gtest.h>

#include "unit/log/calendar/IcuDayWalk.h"
#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {
namespace {

constexpr int64_t kFirstDay = DaysFromCivil(1583, 1, 1);
constexpr int64_t kLastDay = DaysFromCivil(2239, 9, 29);

// ICU keeps a slot for Adar I in every year (0 Tishri .. 5 Adar I, 6 Adar or
// Adar II .. 12 Elul) and skips it in a common year; ours counts the months
// that the year has.
int MonthFromIcu(int64_t year, int icuMonth) {
  const bool leap = (7 * year + 1) % 19 < 7;
  return leap || icuMonth < 5 ? icuMonth + 1 : icuMonth;
}

CalendarDate ReadIcu(IcuDayWalk& icu) {
  const int year = icu.Get(UCAL_YEAR);
  return CalendarDate{year, MonthFromIcu(year, icu.Get(UCAL_MONTH)), icu.Get(UCAL_DATE)};
}

// Before its fix for ICU-23069, ICU makes three leap years that begin on a
// Tuesday 385 days long, with a 30th of Heshvan, though such a year always has
// 384. It then runs one day behind ours until the 30th of Heshvan of the next
// year, a day that its shortened year lacks.
struct IcuLagSpan {
  int64_t first;      // ICU's extra 30 Heshvan
  int64_t heshvan30;  // 30 Heshvan of the following year
};
constexpr IcuLagSpan kIcu23069Spans[] = {
    {DaysFromCivil(1700, 11, 12), DaysFromCivil(1701, 12, 1)},   // 5461
    {DaysFromCivil(1798, 11, 9), DaysFromCivil(1799, 11, 28)},   // 5559
    {DaysFromCivil(2045, 11, 10), DaysFromCivil(2046, 11, 29)},  // 5806
};

bool IcuHasBug23069() {
  IcuDayWalk icu("he_IL@calendar=hebrew", kIcu23069Spans[2].first);
  return icu.Get(UCAL_MONTH) == 1 && icu.Get(UCAL_DATE) == 30;
}

const IcuLagSpan* FindIcuLagSpan(int64_t day) {
  for (const IcuLagSpan& span : kIcu23069Spans) {
    if (day >= span.first && day <= span.heshvan30) return &span;
  }
  return nullptr;
}

TEST(HebrewCalendar, AgreesWithIcuOnEveryDayOfTheSupportedRange) {
  const bool icuLags = IcuHasBug23069();
  IcuDayWalk icu("he_IL@calendar=hebrew", kFirstDay);
  CalendarDate icuToday = ReadIcu(icu);
  for (int64_t day = kFirstDay; day <= kLastDay; ++day) {
    icu.Next();
    const CalendarDate icuTomorrow = ReadIcu(icu);
    ASSERT_TRUE(icu.Ok()) << icu.Status();
    const std::optional<CalendarDate> ours = HebrewDateFromDays(day);
    const IcuLagSpan* span = icuLags ? FindIcuLagSpan(day) : nullptr;
    if (span == nullptr) {
      ASSERT_EQ(ours, icuToday) << "day " << day;
    } else if (day < span->heshvan30) {
      ASSERT_EQ(ours, icuTomorrow) << "day " << day;
    } else {
      ASSERT_EQ(ours, (CalendarDate{icuTomorrow.year, 2, 30})) << "day " << day;
    }
    icuToday = icuTomorrow;
  }
}

// Only fourteen kinds of year exist: 1 Tishri on a Monday, Tuesday, Thursday
// or Saturday, and a length that depends on that day. This check needs no
// oracle and so also rules on the years where ICU disagrees.
TEST(HebrewCalendar, EveryYearIsOneOfTheFourteenKinds) {
  auto allowed = [](int weekday, int64_t length) {  // weekday 0 = Sunday
    switch (weekday) {
      case 1: return length == 353 || length == 355 || length == 383 || length == 385;
      case 2: return length == 354 || length == 384;
      case 4: return length == 354 || length == 355 || length == 383 || length == 385;
      case 6: return length == 353 || length == 355 || length == 383 || length == 385;
      default: return false;
    }
  };
  std::optional<int64_t> yearStart;
  int years = 0;
  for (int64_t day = kFirstDay; day <= kLastDay + 1; ++day) {
    const std::optional<CalendarDate> date = HebrewDateFromDays(day);
    if (date && (date->month != 1 || date->day != 1)) continue;
    if (yearStart) {
      const int weekday = static_cast<int>(((*yearStart + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
      const bool leap = HebrewDateFromDays(day - 1)->month == 13;
      const int64_t length = day - *yearStart;
      EXPECT_TRUE(allowed(weekday, length) && leap == (length > 380)) << "year starting on day " << *yearStart;
      ++years;
    }
    yearStart = day;
  }
  EXPECT_EQ(years, 5999 - 5343);  // the whole years 5344 to 5999
}

TEST(HebrewCalendar, KnownDaysOfCommonAndLeapYears) {
  struct Case {
    CalendarDate civil;
    CalendarDate hebrew;
  } cases[] = {
      {{1583, 1, 1}, {5343, 4, 7}},     // first supported day, 7 Tevet
      {{2024, 2, 10}, {5784, 6, 1}},    // 1 Adar I of a leap year
      {{2024, 3, 11}, {5784, 7, 1}},    // 1 Adar II
      {{2024, 4, 23}, {5784, 8, 15}},   // 15 Nisan
      {{2024, 10, 2}, {5784, 13, 29}},  // 29 Elul, last day of a leap year
      {{2024, 10, 3}, {5785, 1, 1}},    // 1 Tishri
      {{2025, 3, 1}, {5785, 6, 1}},     // 1 Adar of a common year
      {{2025, 4, 13}, {5785, 7, 15}},   // 15 Nisan
      {{2045, 9, 12}, {5806, 1, 1}},    // a leap year that begins on a Tuesday ...
      {{2045, 11, 10}, {5806, 3, 1}},   // ... has a 29-day Heshvan
      {{2046, 10, 1}, {5807, 1, 1}},    // ... and 384 days
      {{2239, 9, 29}, {5999, 13, 29}},  // last supported day, 29 Elul of a leap year
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HebrewDateFromDays(DaysFromCivil(c.civil.year, c.civil.month, c.civil.day)), c.hebrew)
        << c.civil.year << '-' << c.civil.month << '-' << c.civil.day;
  }
}

TEST(HebrewCalendar, EmptyOutsideTheSupportedRange) {
  EXPECT_EQ(HebrewDateFromDays(kFirstDay - 1), std::nullopt);
  EXPECT_EQ(HebrewDateFromDays(kLastDay + 1), std::nullopt);
  EXPECT_EQ(HebrewDateFromDays(DaysFromCivil(1, 1, 1)), std::nullopt);
  EXPECT_EQ(HebrewDateFromDays(DaysFromCivil(9999, 12, 31)), std::nullopt);
}

}  // namespace
}  // namespace ombrelux::launcher

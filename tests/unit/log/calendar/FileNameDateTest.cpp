/*
 * Tests the date text used in log file names. FormatCalendarDate turns a day number into
 * year-month-day in one of nine calendars; Japanese dates also need the era start days. The file
 * also tests the local day of a record instant, how a calendar is picked from a list of names, and
 * the bisection that finds era starts. Day numbers come from DaysFromCivil throughout, and kEras
 * stands in for ICU's era list where one is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/UtcTicks.h"
#include "launcher/Errors.h"
#include "launcher/log/calendar/ConvertToCalendar.h"
#include "launcher/log/calendar/FileNameDate.h"
#include "launcher/log/calendar/HebrewNumerals.h"
#include "launcher/log/calendar/JapaneseCalendar.h"
#include "launcher/log/calendar/JapaneseEras.h"

namespace ombrelux::launcher {
namespace {

using enum CalendarSystem;

// The nine calendars that FormatCalendarDate accepts.
constexpr std::array kAllCalendars{kGregorian, kBuddhist, kDangi,    kRoc,   kJapanese,
                                   kPersian,   kUmAlQura, kHijri, kHebrew};

// Meiji, Taisho, Showa, Heisei, Reiwa.
const std::vector<int64_t> kEras{DaysFromCivil(1868, 9, 8), DaysFromCivil(1912, 7, 30), DaysFromCivil(1926, 12, 25),
                                 DaysFromCivil(1989, 1, 8), DaysFromCivil(2019, 5, 1)};

TEST(FileNameDate, WritesTheDateInEachYearShiftedCalendar) {
  struct Case {
    CalendarSystem calendar;
    CalendarDate gregorian;
    const char* expected;
  } cases[] = {
      {kGregorian, {2025, 3, 1}, "2025-03-01"},
      {kGregorian, {1, 1, 1}, "0001-01-01"},
      {kGregorian, {999, 12, 31}, "0999-12-31"},
      {kGregorian, {9999, 12, 31}, "9999-12-31"},
      {kBuddhist, {2025, 3, 1}, "2568-03-01"},
      {kBuddhist, {1, 1, 1}, "0544-01-01"},
      {kDangi, {2025, 3, 1}, "4358-03-01"},
      {kDangi, {9999, 12, 31}, "12332-12-31"},
      {kRoc, {2025, 3, 1}, "114-03-01"},
      {kRoc, {1912, 1, 1}, "01-01-01"},
      {kRoc, {1920, 10, 9}, "09-10-09"},
      {kRoc, {9999, 12, 31}, "8088-12-31"},
      {kJapanese, {1868, 9, 8}, "01-09-08"},
      {kJapanese, {1912, 7, 29}, "45-07-29"},
      {kJapanese, {1912, 7, 30}, "01-07-30"},
      {kJapanese, {1989, 1, 7}, "64-01-07"},
      {kJapanese, {1989, 1, 8}, "01-01-08"},
      {kJapanese, {2019, 4, 30}, "31-04-30"},
      {kJapanese, {2019, 5, 1}, "01-05-01"},
      {kJapanese, {9999, 12, 31}, "7981-12-31"},
  };
  // Buddhist years add 543 and Dangi years add 2333, so 9999 becomes 12332 with no cap on digits.
  // ROC years subtract 1911, so 1912 prints as 01. A Japanese year counts from its era's first
  // year: 1912-07-29 is 1912 - 1868 + 1 = 45, and 9999 in the last era is 9999 - 2019 + 1 = 7981.
  // Years are padded to four digits, or two for ROC and Japanese.
  for (const Case& c : cases) {
    const int64_t day = DaysFromCivil(c.gregorian.year, c.gregorian.month, c.gregorian.day);
    EXPECT_EQ(FormatCalendarDate(c.calendar, day, kEras), c.expected) << IcuCalendarName(c.calendar);
  }
}

TEST(FileNameDate, IsTheLocalDateOfTheRecordInstant) {
  struct Case {
    int64_t utcTicks;
    int64_t offsetSeconds;
    const char* expected;
  } cases[] = {
      {UtcTicks(2025, 3, 1, 8, 4) + 123456, 3600, "2025-03-01"},
      {UtcTicks(2025, 7, 4, 3, 30), -4 * 3600, "2025-07-03"},      // New York in summer
      {UtcTicks(2025, 2, 28, 20, 0), 5 * 3600 + 1800, "2025-03-01"},  // Kolkata
      {UtcTicks(2025, 3, 2, 0, 0) - 1, 0, "2025-03-01"},
      {UtcTicks(2025, 3, 2, 0, 0), 0, "2025-03-02"},
  };
  // The local day comes from the UTC time plus the offset: 2025-07-04 03:30 at -4 hours is July 3.
  // One tick before midnight at offset 0 is still the earlier day.
  for (const Case& c : cases) {
    const RecordInstant instant = MakeRecordInstant(c.utcTicks, c.offsetSeconds);
    EXPECT_EQ(FormatCalendarDate(kGregorian, LocalDayNumber(instant), {}), c.expected);
  }
}

TEST(FileNameDate, RejectsDatesOutsideTheCalendarsRange) {
  struct Case {
    CalendarSystem calendar;
    int64_t lastUnsupported;
  } cases[] = {
      {kRoc, DaysFromCivil(1911, 12, 31)},
      {kJapanese, DaysFromCivil(1868, 9, 7)},
      {kGregorian, DaysFromCivil(0, 12, 31)},
      {kBuddhist, DaysFromCivil(0, 12, 31)},
      {kDangi, DaysFromCivil(0, 12, 31)},
  };
  // Each case's day is rejected and the next one is accepted, which pins where the range starts:
  // ROC at 1912-01-01, Japanese at the first era start, the others at year 1.
  for (const Case& c : cases) {
    EXPECT_THROW(FormatCalendarDate(c.calendar, c.lastUnsupported, kEras), ArgumentOutOfRangeError)
        << IcuCalendarName(c.calendar);
    EXPECT_NO_THROW(FormatCalendarDate(c.calendar, c.lastUnsupported + 1, kEras)) << IcuCalendarName(c.calendar);
  }
  for (CalendarSystem calendar : kAllCalendars) {
    EXPECT_THROW(FormatCalendarDate(calendar, DaysFromCivil(10000, 1, 1), kEras), ArgumentOutOfRangeError)
        << IcuCalendarName(calendar);
  }
}

TEST(FileNameDate, JapaneseDatesNeedTheEras) {
  // With no era list, even an ordinary date has no era and is rejected.
  EXPECT_THROW(FormatCalendarDate(kJapanese, DaysFromCivil(2025, 3, 1), {}), ArgumentOutOfRangeError);
}

TEST(FileNameDate, WritesOnlyAsciiDigitsOutsideTheHebrewCalendar) {
  for (CalendarSystem calendar : kAllCalendars) {
    if (calendar == kHebrew) continue;
    const size_t yearDigits = calendar == kJapanese || calendar == kRoc ? 2 : 4;
    // A step of 97 days samples dates across the whole range. Days a calendar cannot convert are
    // skipped.
    for (int64_t day = DaysFromCivil(1, 1, 1); day <= DaysFromCivil(9999, 12, 31); day += 97) {
      if (!ConvertToCalendar(calendar, day, kEras)) continue;
      const std::string text = FormatCalendarDate(calendar, day, kEras);
      const size_t firstHyphen = text.find('-');
      ASSERT_GE(firstHyphen, yearDigits) << text;
      // After the year come exactly six characters, "-MM-DD", and the year has at least its
      // minimum width.
      ASSERT_EQ(text.size(), firstHyphen + 6) << text;
      for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == firstHyphen || i == firstHyphen + 3;
        ASSERT_TRUE(hyphen ? text[i] == '-' : text[i] >= '0' && text[i] <= '9') << IcuCalendarName(calendar) << " " << text;
      }
    }
  }
}

TEST(FileNameDate, WritesHebrewDatesInHebrewNumeralsWithoutPadding) {
  // 1 Adar 5785, the sixth month from Tishri.
  EXPECT_EQ(WriteCalendarDate(kHebrew, CalendarDate{5785, 6, 1}),
            "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94-\xD7\x95'-\xD7\x90'");
}

TEST(CalendarSystem, SelectsTheFirstKnownNameOfTheList) {
  struct Case {
    std::vector<std::string> names;
    CalendarSystem expected;
  } cases[] = {
      {{}, kGregorian},
      {{"chinese", "gregorian"}, kGregorian},
      {{"chinese", "buddhist", "gregorian"}, kBuddhist},
      {{"gregorian", "roc", "chinese"}, kGregorian},
      {{"BUDDHIST"}, kBuddhist},
      {{"Islamic-UmAlQura", "gregorian", "islamic"}, kUmAlQura},
      {{"islamic-civil", "islamic-tbla", "Islamic"}, kHijri},
      {{"islamic-rgsa", "islamic-civil"}, kGregorian},
      {{"", "gregorianx", "japanes", "Japanese"}, kJapanese},
      {{"ethiopic", "coptic", "indian", "iso8601"}, kGregorian},
  };
  // Names match regardless of case but only in full, so "gregorianx" and "japanes" are passed
  // over. An empty list or one with no known name falls back to Gregorian. "islamic-civil" and
  // "islamic-rgsa" are not known, while "Islamic" selects kHijri.
  for (const Case& c : cases) {
    EXPECT_EQ(FirstKnownCalendar(c.names), c.expected) << (c.names.empty() ? "" : c.names.front());
  }
  // Each calendar's own ICU name must select that calendar, even after an unknown name.
  for (CalendarSystem calendar : kAllCalendars) {
    const std::vector<std::string> names{"chinese", std::string(IcuCalendarName(calendar))};
    EXPECT_EQ(FirstKnownCalendar(names), calendar) << names.back();
  }
}

TEST(JapaneseEras, BisectionFindsEveryChangeIncludingBothEnds) {
  const int64_t first = 100;
  const int64_t last = 1'000'000;
  const std::vector<int64_t> changeSets[] = {
      {}, {first + 1}, {last}, {first + 1, first + 2, last}, {777, 778, 123'456, 999'998}};
  for (const std::vector<int64_t>& changes : changeSets) {
    int calls = 0;
    const auto eraOn = [&](int64_t day) {
      ++calls;
      // The era value rises by one at each change day. The added 232 only makes the value differ
      // from a plain count.
      return static_cast<int32_t>(std::upper_bound(changes.begin(), changes.end(), day) - changes.begin()) + 232;
    };
    std::vector<int64_t> expected{first};
    expected.insert(expected.end(), changes.begin(), changes.end());
    // The result is the first day followed by every change day, including a change on the day
    // after first and one on last itself.
    EXPECT_EQ(FindEraStartDays(first, last, eraOn), expected);
    // 999,900 days fit in 2^20, so twenty halvings find one change. The bound allows two probes of
    // the ends plus 40 calls per change.
    EXPECT_LE(calls, 2 + 2 * 20 * static_cast<int>(changes.size()));
  }
}

TEST(JapaneseEras, IcuGivesTheErasSinceMeiji) {
  const std::span<const int64_t> eras = JapaneseEraStartDays();
  // ICU may list more eras than the five here, but its list must begin with them and be in order.
  ASSERT_GE(eras.size(), kEras.size());
  EXPECT_TRUE(std::equal(kEras.begin(), kEras.end(), eras.begin()));
  EXPECT_TRUE(std::is_sorted(eras.begin(), eras.end()));
}

}  // namespace
}  // namespace ombrelux::launcher

/*
 * Checks the Um al-Qura conversion against a month table read from a CSV file and by walking every
 * supported day. ReadMonthStarts turns each row into a serial first day. The first test derives
 * each month's length from consecutive rows and checks both ends of every month, and that the day
 * before the first row and the day of the last row give no date. The other tests require each day
 * to advance by exactly one day, month or year, and pin known days at the range ends.
 */
#include "launcher/log/calendar/UmAlQuraCalendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {
namespace {

struct MonthStart {
  int year;
  int month;
  int64_t firstDay;
};

// Every row of the published month table: Hijri year, month, and the first
// day of that month (yyyy-mm-dd); the last row is 1 Muharram 1501.
std::vector<MonthStart> ReadMonthStarts() {
  std::ifstream file(SOURCE_DIR "/data/umalqura-months.csv");
  std::string line;
  std::getline(file, line);  // header
  std::vector<MonthStart> rows;
  while (std::getline(file, line)) {
    int year, month, gy, gm, gd;
    // Reading stops at the first line without all five fields, so a short or malformed file shows
    // up only in the row count checked below.
    if (std::sscanf(line.c_str(), "%d,%d,%d-%d-%d", &year, &month, &gy, &gm, &gd) != 5) break;
    rows.push_back({year, month, DaysFromCivil(gy, gm, gd)});
  }
  return rows;
}

TEST(UmAlQuraCalendar, EveryMonthOfTheTableStartsAndEndsOnItsDays) {
  const std::vector<MonthStart> rows = ReadMonthStarts();
  // 183 years, 1318 to 1500, of twelve months each, plus the closing 1501 row, which only bounds
  // the last month.
  ASSERT_EQ(rows.size(), 183u * 12 + 1);
  EXPECT_EQ(UmAlQuraDateFromDays(rows.front().firstDay - 1), std::nullopt);
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const MonthStart& row = rows[i];
    // For example, a month whose next row starts 30 days later has length 30, so its last day,
    // firstDay + 29, must read as day 30.
    const int length = static_cast<int>(rows[i + 1].firstDay - row.firstDay);
    EXPECT_EQ(UmAlQuraDateFromDays(row.firstDay), (CalendarDate{row.year, row.month, 1})) << row.year << '/' << row.month;
    EXPECT_EQ(UmAlQuraDateFromDays(row.firstDay + length - 1), (CalendarDate{row.year, row.month, length}))
        << row.year << '/' << row.month;
  }
  EXPECT_EQ(UmAlQuraDateFromDays(rows.back().firstDay), std::nullopt);
}

TEST(UmAlQuraCalendar, EachSupportedDayFollowsThePrevious) {
  // Starts from 1 Muharram 1318, the first supported day, so previous has a value on the first
  // pass.
  std::optional<CalendarDate> previous = UmAlQuraDateFromDays(DaysFromCivil(1900, 4, 30));
  for (int64_t day = DaysFromCivil(1900, 5, 1); day <= DaysFromCivil(2077, 11, 16); ++day) {
    const std::optional<CalendarDate> date = UmAlQuraDateFromDays(day);
    ASSERT_TRUE(date && previous) << "day " << day;
    const bool nextDay = date->year == previous->year && date->month == previous->month && date->day == previous->day + 1;
    // A month may end on day 29 or 30, so either day can be followed by day 1.
    const bool nextMonth = date->year == previous->year && date->month == previous->month + 1 && date->day == 1 &&
                           previous->day >= 29;
    const bool nextYear = date->year == previous->year + 1 && date->month == 1 && date->day == 1 &&
                          previous->month == 12 && previous->day >= 29;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << "day " << day;
    ASSERT_LE(date->day, 30);
    previous = date;
  }
}

TEST(UmAlQuraCalendar, KnownDaysAndTheEndsOfTheRange) {
  struct Case {
    CalendarDate civil;
    std::optional<CalendarDate> hijri;
  } cases[] = {
      {{1900, 4, 29}, std::nullopt},
      {{1900, 4, 30}, CalendarDate{1318, 1, 1}},
      {{2025, 3, 1}, CalendarDate{1446, 9, 1}},
      {{2077, 11, 16}, CalendarDate{1500, 12, 30}},
      {{2077, 11, 17}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UmAlQuraDateFromDays(DaysFromCivil(c.civil.year, c.civil.month, c.civil.day)), c.hijri)
        << c.civil.year << '-' << c.civil.month << '-' << c.civil.day;
  }
}

}  // namespace
}  // namespace ombrelux::launcher

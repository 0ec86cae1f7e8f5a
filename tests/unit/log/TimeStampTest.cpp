/*
 * Checks the pieces behind a log record's time stamp. It covers the text built from UTC ticks and
 * an offset in minutes, and the day-number to calendar-date conversion over its whole range. It
 * also covers how MakeRecordInstant rounds an offset given in seconds and checks its range. Each
 * test runs a table of cases through the function under test.
 */
#include <gtest/gtest.h>

#include "support/UtcTicks.h"
#include "launcher/Errors.h"
#include "launcher/log/TimeStamp.h"

namespace ombrelux::launcher {
namespace {

TEST(TimeStamp, FormsThirtyThreeCharactersFromLocalTimeAndOffset) {
  struct Case {
    int64_t utcTicks;
    int32_t offsetMinutes;
    const char* expected;
  } cases[] = {
      {UtcTicks(2025, 3, 1, 8, 4, 5, 123456), 60, "2025-03-01T09:04:05.0123456+01:00"},
      {UtcTicks(2025, 7, 4, 3, 30, 0, 0), -240, "2025-07-03T23:30:00.0000000-04:00"},
      {UtcTicks(2025, 2, 28, 20, 0, 0, 0), 330, "2025-03-01T01:30:00.0000000+05:30"},
      {UtcTicks(2025, 1, 15, 12, 0, 0, 0), -210, "2025-01-15T08:30:00.0000000-03:30"},
      {UtcTicks(999, 12, 31, 23, 59, 59, 9999999), 0, "0999-12-31T23:59:59.9999999+00:00"},
      {0, 0, "0001-01-01T00:00:00.0000000+00:00"},
      {UtcTicks(9999, 12, 31, 9, 59, 59, 9999999), 840, "9999-12-31T23:59:59.9999999+14:00"},
  };
  // The local time is the UTC time moved by the offset: 08:04:05 plus 60 minutes gives 09:04:05,
  // and 2025-02-28 20:00 plus 330 minutes crosses into 2025-03-01 01:30. The fraction always has
  // seven digits, so 123456 is printed as 0123456. The last case is 9999-12-31 09:59:59.9999999
  // plus 840 minutes, which still lands inside year 9999.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTimeStamp(RecordInstant{c.utcTicks, c.offsetMinutes}), c.expected);
  }
}

TEST(CivilDays, RoundTripsEveryDayAndEachFollowsThePrevious) {
  // Starting from the day before the first one means the first day of the walk also gets the
  // successor check.
  CalendarDate previous = CivilFromDays(kFirstDayNumber - 1);
  for (int64_t day = kFirstDayNumber; day <= DaysFromCivil(9999, 12, 31); ++day) {
    const CalendarDate date = CivilFromDays(day);
    ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), day);
    // Each date must be the next day, the first of the next month, or the first of January after a
    // 31 December. A skipped or repeated date anywhere in the walk therefore fails.
    const bool nextDay = date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    const bool nextMonth = date.year == previous.year && date.month == previous.month + 1 && date.day == 1;
    const bool nextYear = date.year == previous.year + 1 && date.month == 1 && date.day == 1 && previous.month == 12 &&
                          previous.day == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << date.year << "-" << date.month << "-" << date.day;
    previous = date;
  }
}

TEST(RecordInstant, CutsOffsetsTowardZeroThenChecksTheirRangeAndTheLocalYears) {
  struct Case {
    int64_t utcTicks;
    int64_t offsetSeconds;
    int32_t expectedMinutes;  // or kRejected
  };
  // INT32_MIN is never a valid minute count, so it marks the cases that must throw.
  constexpr int32_t kRejected = INT32_MIN;
  const Case cases[] = {
      {kUnixEpochTicks, 3208, 53},         // +00:53:28, local mean time of Berlin
      {kUnixEpochTicks, -17762, -296},     // -04:56:02, New York: toward zero, not -297
      {kUnixEpochTicks, -1521, -25},       // -00:25:21, Dublin
      {kUnixEpochTicks, 59, 0},
      {kUnixEpochTicks, -59, 0},
      {kUnixEpochTicks, 14 * 3600, 840},
      {kUnixEpochTicks, -14 * 3600, -840},
      {kUnixEpochTicks, 14 * 3600 + 59, 840},  // the cut value is what is checked
      {kUnixEpochTicks, 14 * 3600 + 60, kRejected},
      {kUnixEpochTicks, -14 * 3600 - 60, kRejected},
      {0, 0, 0},
      {0, -60, kRejected},
      {UtcTicks(9999, 12, 31, 22, 59, 59, 9999999), 3600, 60},
      {UtcTicks(9999, 12, 31, 23, 59, 0, 0), 60, kRejected},
      {INT64_MAX, 60, kRejected},
      {INT64_MIN, -60, kRejected},
  };
  // Seconds become minutes by cutting toward zero, so -17762 / 60 = -296.03 gives -296. The cut
  // value is then held to ±840: 50459 seconds gives 840, but 50460 gives 841 and is rejected. The
  // local time must also stay within years 1 to 9999, so tick 0 at -60 falls before year 1 and
  // 9999-12-31 23:59 at +60 reaches year 10000.
  for (const Case& c : cases) {
    if (c.expectedMinutes == kRejected) {
      EXPECT_THROW(MakeRecordInstant(c.utcTicks, c.offsetSeconds), InvalidArgumentError) << c.offsetSeconds;
    } else {
      const RecordInstant instant = MakeRecordInstant(c.utcTicks, c.offsetSeconds);
      EXPECT_EQ(instant.utcTicks, c.utcTicks);
      EXPECT_EQ(instant.offsetMinutes, c.expectedMinutes) << c.offsetSeconds;
    }
  }
}

}  // namespace
}  // namespace ombrelux::launcher

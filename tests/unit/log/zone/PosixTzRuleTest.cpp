#include <gtest/gtest.h>

#include "unit/log/zone/SystemZone.h"
#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/zone/PosixTzRule.h"

namespace ombrelux::launcher {
namespace {

int64_t Utc(int64_t y, int mo, int d, int h, int mi, int s) {
  return DaysFromCivil(y, mo, d) * 86'400 + (h * 60 + mi) * 60 + s;
}

TEST(PosixTzRule, RefusesTextsThatAreNotCompleteRules) {
  const char* const texts[] = {
      "",
      "CET",                            // no offset
      "CE-1",                           // name of two letters
      "<AB>1",                          // quoted name of two characters
      "<ABC1",                          // quote never closed
      "<A_C>1",                         // character not allowed in a quoted name
      "CET-25",                         // offset beyond 24 hours
      "CET-1:60",                       // minute 60
      "CET-1:00:60",                    // second 60
      "CET-",                           // sign without hours
      "CET-1 ",                         // trailing space
      "CET-1CEST",                      // daylight time without its dates
      "CET-1CEST-2",                    // the same, with an offset
      "CET-1CEST,M3.5.0",               // only a start
      "CET-1CEST,M3.5.0,",              // empty end
      "CET-1CEST,M13.5.0,M10.5.0",      // month 13
      "CET-1CEST,M0.5.0,M10.5.0",       // month 0
      "CET-1CEST,M3.6.0,M10.5.0",       // week 6
      "CET-1CEST,M3.0.0,M10.5.0",       // week 0
      "CET-1CEST,M3.5.7,M10.5.0",       // weekday 7
      "CET-1CEST,M3.5,M10.5.0",         // weekday missing
      "CET-1CEST,J0,J365",              // Julian day 0
      "CET-1CEST,J366,J365",            // Julian day 366
      "CET-1CEST,366,0",                // zero-based day 366
      "CET-1CEST,M3.5.0/168,M10.5.0",   // time beyond 167 hours
      "CET-1CEST,M3.5.0/-168,M10.5.0",  // time before -167 hours
      "CET-1CEST,M3.5.0/,M10.5.0",      // slash without a time
      "CET-1CEST,M3.5.0,M10.5.0x",      // trailing text
      "CET-1CEST,M3.5.0,M10.5.0,J1",    // a third change
      "CET-1CEST,M3.5.0;M10.5.0",       // wrong separator
      "9ABC-1",
      "CET-99999999999999999999",       // digits that would overflow
  };
  for (const char* text : texts) EXPECT_FALSE(ParsePosixTzRule(text)) << '"' << text << '"';
}

// Hand-checked changes, each one second either side.
TEST(PosixTzRule, GivesTheOffsetOnEachSideOfItsChanges) {
  struct Case {
    const char* rule;
    int64_t instant;
    int32_t expected;
  } cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2025, 3, 30, 0, 59, 59), 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2025, 3, 30, 1, 0, 0), 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2025, 10, 26, 0, 59, 59), 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2025, 10, 26, 1, 0, 0), 3600},
      // Week 5 is the last such weekday, also in a month with only four.
      {"CET-1CEST,M2.5.0,M10.5.0/3", Utc(2025, 2, 23, 0, 59, 59), 3600},
      {"CET-1CEST,M2.5.0,M10.5.0/3", Utc(2025, 2, 23, 1, 0, 0), 7200},
      // Southern hemisphere: daylight time across the new year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2025, 1, 1, 0, 0, 0), 39600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2025, 4, 5, 15, 59, 59), 39600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2025, 4, 5, 16, 0, 0), 36000},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2025, 10, 4, 15, 59, 59), 36000},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2025, 10, 4, 16, 0, 0), 39600},
      // Quoted names with signs and digits; a daylight offset of 30 minutes.
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", Utc(2025, 7, 1, 0, 0, 0), 37800},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", Utc(2025, 12, 1, 0, 0, 0), 39600},
      {"<+0545>-5:45", Utc(2025, 7, 1, 0, 0, 0), 20700},
      {"<-03>3", Utc(2025, 7, 1, 0, 0, 0), -10800},
      {"HST10", Utc(2025, 7, 1, 0, 0, 0), -36000},
      {"XXX+0:30:15", Utc(2025, 7, 1, 0, 0, 0), -1815},
      // Daylight saving time all year: it ends as the next year's begins.
      {"EST5EDT,0/0,J365/25", Utc(2025, 1, 1, 4, 59, 59), -14400},
      {"EST5EDT,0/0,J365/25", Utc(2025, 1, 1, 5, 0, 0), -14400},
      {"EST5EDT,0/0,J365/25", Utc(2025, 7, 1, 0, 0, 0), -14400},
      {"EST5EDT,0/0,J365/25", Utc(2024, 12, 31, 23, 59, 59), -14400},
      // Jn never counts February 29, n does.
      {"AAA0BBB,J60/0,J300/0", Utc(2024, 2, 29, 23, 59, 59), 0},
      {"AAA0BBB,J60/0,J300/0", Utc(2024, 3, 1, 0, 0, 0), 3600},
      {"AAA0BBB,59/0,300/0", Utc(2024, 2, 28, 23, 59, 59), 0},
      {"AAA0BBB,59/0,300/0", Utc(2024, 2, 29, 0, 0, 0), 3600},
      {"AAA0BBB,59/0,300/0", Utc(2025, 2, 28, 23, 59, 59), 0},
      {"AAA0BBB,59/0,300/0", Utc(2025, 3, 1, 0, 0, 0), 3600},
      // Signed and extended hours: 2025-03-09 + 167 h = 03-15 23:00 standard;
      // 2025-11-02 - 167 h = 10-26 01:00 daylight.
      {"AAA3BBB,M3.2.0/167,M11.1.0/-167", Utc(2025, 3, 16, 1, 59, 59), -10800},
      {"AAA3BBB,M3.2.0/167,M11.1.0/-167", Utc(2025, 3, 16, 2, 0, 0), -7200},
      {"AAA3BBB,M3.2.0/167,M11.1.0/-167", Utc(2025, 10, 26, 2, 59, 59), -7200},
      {"AAA3BBB,M3.2.0/167,M11.1.0/-167", Utc(2025, 10, 26, 3, 0, 0), -10800},
      // Far from 1970, before and after: the calendar repeats every 400 years.
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(9999, 7, 1, 0, 0, 0), 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(1, 7, 1, 0, 0, 0), 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", INT64_MAX, 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", INT64_MIN, 3600},
  };
  for (const Case& c : cases) {
    const std::optional<PosixTzRule> rule = ParsePosixTzRule(c.rule);
    ASSERT_TRUE(rule) << c.rule;
    EXPECT_EQ(OffsetAt(*rule, c.instant), c.expected) << c.rule << " at " << c.instant;
  }
}

// The rules of real zones, against the system's own reading of the same
// text, at every change over 25 years and some far-off years.
TEST(PosixTzRule, AgreesWithTheSystemOnRealZonesRules) {
  const char* const rules[] = {
      "CET-1CEST,M3.5.0,M10.5.0/3",     "EST5EDT,M3.2.0,M11.1.0",       "NZST-12NZDT,M9.5.0,M4.1.0/3",
      "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "IST-2IDT,M3.4.4/26,M10.5.0",  "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
      "IST-1GMT0,M10.5.0,M3.5.0/1",     "<-04>4<-03>,M9.1.6/24,M4.1.6/24", "<+0330>-3:30",
      "AKST9AKDT,M3.2.0,M11.1.0",       "GMT0BST,M3.5.0/1,M10.5.0",      "<-01>1<+00>,M3.5.0/0,M10.5.0/1",
  };
  for (const char* text : rules) {
    const std::optional<PosixTzRule> rule = ParsePosixTzRule(text);
    ASSERT_TRUE(rule) << text;
    const SystemZone system(text);
    for (int64_t year : {2000, 2024, 2025, 2038, 2100, 2400}) {
      for (int64_t t = Utc(year, 1, 1, 0, 0, 0); t < Utc(year + 1, 1, 1, 0, 0, 0); t += 3 * 3600) {
        // Either side of a change the system shows within these three hours.
        const auto before = SystemZone::OffsetAt(t);
        int64_t lo = t;
        int64_t hi = t + 3 * 3600;
        if (before != SystemZone::OffsetAt(hi)) {
          while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (SystemZone::OffsetAt(mid) == before ? lo : hi) = mid;
          }
          EXPECT_EQ(OffsetAt(*rule, lo), SystemZone::OffsetAt(lo)) << text << " at " << lo;
          EXPECT_EQ(OffsetAt(*rule, hi), SystemZone::OffsetAt(hi)) << text << " at " << hi;
        }
        ASSERT_EQ(OffsetAt(*rule, t), before) << text << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace ombrelux::launcher

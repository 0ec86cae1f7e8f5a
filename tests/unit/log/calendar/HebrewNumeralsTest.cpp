#include "launcher/log/calendar/HebrewNumerals.h"

#include <gtest/gtest.h>

namespace ombrelux::launcher {
namespace {

TEST(HebrewNumerals, WritesLettersWithGereshOrGershayim) {
  struct Case {
    int64_t number;
    const char* expected;
  } cases[] = {
      {1, "\u05D0'"},                                   // alef
      {5, "\u05D4'"},                                   // he
      {10, "\u05D9'"},                                  // yod
      {13, "\u05D9\"\u05D2"},                           // month 13 of a leap year
      {15, "\u05D8\"\u05D5"},                           // tet vav, not yod he
      {16, "\u05D8\"\u05D6"},                           // tet zayin, not yod vav
      {29, "\u05DB\"\u05D8"},
      {30, "\u05DC'"},                                  // lamed
      {115, "\u05E7\u05D8\"\u05D5"},                    // qof tet vav
      {116, "\u05E7\u05D8\"\u05D6"},
      {400, "\u05EA'"},                                 // tav
      {500, "\u05EA\"\u05E7"},                          // tav qof
      {999, "\u05EA\u05EA\u05E7\u05E6\"\u05D8"},       // tav tav qof tsadi tet
      {5343, "\u05E9\u05DE\"\u05D2"},                   // first year supported: shin mem gimel
      {5785, "\u05EA\u05E9\u05E4\"\u05D4"},             // tav shin pe he
      {5999, "\u05EA\u05EA\u05E7\u05E6\"\u05D8"},
      {6000, "\u05EA\u05EA\"\u05E8"},                   // 1000: tav tav resh
      // 5000 is not above 5000 and so keeps its thousands: twelve tav and resh.
      {5000, "\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\u05EA\"\u05E8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HebrewNumeral(c.number), c.expected) << c.number;
  }
}

TEST(HebrewNumerals, NothingForNumbersBelowOne) {
  EXPECT_EQ(HebrewNumeral(0), "");
  EXPECT_EQ(HebrewNumeral(-5), "");
}

}  // namespace
}  // namespace ombrelux::launcher

#include <gtest/gtest.h>

#include <cmath>

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/astronomy/DeltaT.h"
#include "launcher/log/calendar/astronomy/SolarPosition.h"

namespace ombrelux::launcher {
namespace {

constexpr double kJulianDayOfDayZero = 2440587.5;

double SignedLongitude(double longitude) { return longitude >= 180 ? longitude - 360 : longitude; }

// The moment of Terrestrial Time, as a Julian Ephemeris Day, when the apparent
// longitude is 0°, found by Newton's method from a nearby moment.
double MarchEquinox(double julianEphemerisDay) {
  for (int i = 0; i < 6; ++i) julianEphemerisDay -= SignedLongitude(ApparentSunAt(julianEphemerisDay).longitude) / 0.9856;
  return julianEphemerisDay;
}

TEST(SolarPosition, ReproducesMeeusWorkedExamplesFor1992October13) {
  // Astronomical Algorithms, Example 25.b: λ = 199°54′21.818″; Example 28.a:
  // E = +13m42.6s (3.427351°), both at 1992 October 13.0 TT.
  const ApparentSun sun = ApparentSunAt(2448908.5);
  EXPECT_NEAR(sun.longitude, 199 + 54.0 / 60 + 21.818 / 3600, 0.005 / 3600);
  EXPECT_NEAR(sun.equationOfTime * 1440, 3.427351 * 4, 0.1 / 60);
}

TEST(SolarPosition, FindsPublishedMarchEquinoxesWithinTwentySeconds) {
  // Astronomical Algorithms, Table 27.E (full VSOP87, Terrestrial Time).
  struct Case {
    int year, month, day, hour, minute, second;
  } cases[] = {
      {1996, 3, 20, 8, 4, 7},   {1997, 3, 20, 13, 55, 42}, {1998, 3, 20, 19, 55, 35}, {1999, 3, 21, 1, 46, 53},
      {2000, 3, 20, 7, 36, 10}, {2001, 3, 20, 13, 31, 47}, {2002, 3, 20, 19, 17, 13}, {2003, 3, 21, 1, 0, 50},
      {2004, 3, 20, 6, 49, 42}, {2005, 3, 20, 12, 34, 29},
  };
  for (const Case& c : cases) {
    const double published = kJulianDayOfDayZero + static_cast<double>(DaysFromCivil(c.year, c.month, c.day)) +
                             (c.hour * 3600 + c.minute * 60 + c.second) / 86400.0;
    EXPECT_NEAR((MarchEquinox(published + 0.5) - published) * 86400, 0, 20) << c.year;
  }
}

TEST(SolarPosition, LongitudeGrowsAboutOneDegreeADayAcrossTheSupportedYears) {
  // A wrongly typed series term shows as a jump or a stall somewhere in ten
  // thousand years; the sun's daily motion stays between 0.95° and 1.02°.
  for (int year = 600; year <= 10000; year += 7) {
    for (int month : {1, 3, 7}) {
      const double day = kJulianDayOfDayZero + static_cast<double>(DaysFromCivil(year, month, 1));
      double gain = ApparentSunAt(day + 1).longitude - ApparentSunAt(day).longitude;
      if (gain < 0) gain += 360;
      EXPECT_GT(gain, 0.95) << year << "-" << month;
      EXPECT_LT(gain, 1.02) << year << "-" << month;
    }
  }
}

TEST(DeltaT, JoinsItsPolynomialsWithoutJumps) {
  // The published pieces meet within a fraction of a second; a mistyped
  // coefficient breaks that at one of the joins.
  for (double year : {1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
    EXPECT_NEAR(DeltaTSeconds(year - 1e-6), DeltaTSeconds(year), 0.3) << year;
  }
}

TEST(DeltaT, FollowsThePublishedValues) {
  EXPECT_DOUBLE_EQ(DeltaTSeconds(1000), 1574.2);
  EXPECT_DOUBLE_EQ(DeltaTSeconds(2000), 63.86);
  EXPECT_NEAR(DeltaTSeconds(2100), -20 + 32 * 2.8 * 2.8 - 0.5628 * 50, 1e-9);
  EXPECT_NEAR(DeltaTSeconds(3820), -20 + 32 * 20 * 20, 1e-9);
}

}  // namespace
}  // namespace ombrelux::launcher

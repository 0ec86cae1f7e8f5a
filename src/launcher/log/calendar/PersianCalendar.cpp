#include "launcher/log/calendar/PersianCalendar.h"

#include <cmath>

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/astronomy/DeltaT.h"
#include "launcher/log/calendar/astronomy/ElementaryFunctions.h"
#include "launcher/log/calendar/astronomy/SolarPosition.h"

namespace ombrelux::launcher {

namespace {

constexpr double kJulianDayOfDayZero = 2440587.5;  // 1970-01-01 00:00 UT
constexpr int64_t kFirstDay = DaysFromCivil(622, 3, 22);
constexpr int64_t kDaysBeforeLastMonth = 6 * 31 + 5 * 30;

// The sun's longitude grows by 0.95° (near aphelion) to 1.02° (near
// perihelion) from one apparent noon to the next.
constexpr double kLeastDailyGain = 0.95;
constexpr double kMeanDailyGain = 0.9856;

// The Terrestrial Time, as a Julian Ephemeris Day, of a moment of Universal
// Time given as a Julian day: solar positions run on TT, noon on UT.
double EphemerisDayOf(double julianDay) {
  const double decimalYear = 2000 + (julianDay - 2451545.0) / 365.2425;
  return julianDay + DeltaTSeconds(decimalYear) / 86400;
}

double Signed(double longitude) { return longitude >= 180 ? longitude - 360 : longitude; }

// Apparent noon falls within 17 minutes of mean noon, in which the sun moves
// less than 0.012°: further than this from 0° and from ±kLeastDailyGain, the
// longitude at mean noon decides as well as the one at apparent noon.
constexpr double kNoonMargin = 0.02;

// The sun's apparent longitude, in degrees from −180 to 180, at apparent noon
// at 52.5° east on a day, or at mean noon there where that decides the same:
// mean noon at 52.5° east is 08:30 UT, and apparent noon comes earlier by the
// equation of time.
double LongitudeAtNoon(int64_t dayNumber) {
  const double meanNoon = kJulianDayOfDayZero + static_cast<double>(dayNumber) + 8.5 / 24;
  const ApparentSun atMeanNoon = ApparentSunAt(EphemerisDayOf(meanNoon));
  const double distance = std::fabs(Signed(atMeanNoon.longitude));
  if (distance > kNoonMargin && std::fabs(distance - kLeastDailyGain) > kNoonMargin) return Signed(atMeanNoon.longitude);
  return Signed(ApparentSunAt(EphemerisDayOf(meanNoon - atMeanNoon.equationOfTime)).longitude);
}

// The local date at 52.5° east of the mean March equinox of a Gregorian year
// (Meeus, Astronomical Algorithms, Table 27.B, linear term): within a day or
// so of the true one over the supported years.
int64_t MeanEquinoxDay(int64_t gregorianYear) {
  const double equinox = 2451623.80984 + 365.24237404 * static_cast<double>(gregorianYear - 2000);
  const double universal = equinox - DeltaTSeconds(static_cast<double>(gregorianYear) + 0.2) / 86400;
  return FloorToInteger(universal + 3.5 / 24 - kJulianDayOfDayZero);  // within ±4e6
}

// The day number of 1 Farvardin of a Persian year: the first day at whose
// apparent noon the sun's longitude lies between 0° and 2°.
int64_t NewYearDay(int64_t persianYear) {
  int64_t day = MeanEquinoxDay(persianYear + 621);
  for (int step = 0; step < 16; ++step) {
    const double longitude = LongitudeAtNoon(day);
    if (longitude >= 0 && longitude < kLeastDailyGain) return day;  // the noon before was short of 0°
    if (longitude < 0 && longitude >= -kLeastDailyGain) return day + 1;  // the next noon reaches 0° but not 2°
    day -= RoundToInteger(longitude / kMeanDailyGain);  // at least one day, towards the equinox
  }
  return day;  // not reached: each step lands within a day of the equinox
}

}  // namespace

std::optional<CalendarDate> PersianDateFromDays(int64_t dayNumber) {
  if (dayNumber < kFirstDay || dayNumber > kLastDayNumber) return std::nullopt;

  // A mean tropical year gives the year, give or take one near its first days.
  int64_t year = (dayNumber - kFirstDay) * 10000 / 3652422 + 1;
  int64_t start = NewYearDay(year);
  while (dayNumber < start) start = NewYearDay(--year);
  while (dayNumber - start >= kDaysBeforeLastMonth) {
    const int64_t next = NewYearDay(year + 1);
    if (dayNumber < next) break;
    ++year;
    start = next;
  }

  const int dayOfYear = static_cast<int>(dayNumber - start);  // [0, 365]
  if (dayOfYear < 6 * 31) return CalendarDate{year, dayOfYear / 31 + 1, dayOfYear % 31 + 1};
  return CalendarDate{year, (dayOfYear - 6 * 31) / 30 + 7, (dayOfYear - 6 * 31) % 30 + 1};
}

}  // namespace ombrelux::launcher

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/astronomy/DeltaT.h"
#include "launcher/log/calendar/PersianCalendar.h"

namespace ombrelux::launcher {

// Readable failure messages for dates.
void PrintTo(const CalendarDate& date, std::ostream* out) { *out << date.year << "-" << date.month << "-" << date.day; }

namespace {

constexpr double kJulianDayOfDayZero = 2440587.5;
constexpr double kDegree = std::numbers::pi / 180;

std::string Text(const std::optional<CalendarDate>& date) {
  if (!date) return "none";
  return std::to_string(date->year) + "-" + std::to_string(date->month) + "-" + std::to_string(date->day);
}

TEST(PersianCalendar, ConvertsKnownDates) {
  struct Case {
    int year, month, day;
    const char* expected;
  } cases[] = {
      {622, 3, 21, "none"},
      {622, 3, 22, "1-1-1"},
      // The 2025 equinox (09:01 UT) came after apparent noon at 52.5° east (08:38 UT).
      {2025, 3, 20, "1403-12-30"},
      {2025, 3, 21, "1404-1-1"},
      // Heydari-Malayeri, "A concise review of the Iranian calendar": the
      // reform epoch, Friday 21 March 1079, and the calendar's adoption.
      {1079, 3, 21, "458-1-1"},
      {1925, 3, 31, "1304-1-11"},
      {1979, 2, 11, "1357-11-22"},
      {1979, 4, 1, "1358-1-12"},
      // The 2091 equinox falls four minutes after apparent noon at 52.5° east.
      {2091, 3, 20, "1469-12-30"},
      {2091, 3, 21, "1470-1-1"},
      {10000, 1, 1, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(PersianDateFromDays(DaysFromCivil(c.year, c.month, c.day))), c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

// ICU's Persian calendar follows a 33-year arithmetic rule, which matches the
// astronomical calendar from 1206 to 1498.
TEST(PersianCalendar, MatchesIcuOnEveryDayFrom1206To1498) {
  UErrorCode status = U_ZERO_ERROR;
  const UChar utc[] = {'U', 'T', 'C', 0};
  UCalendar* calendar = ucal_open(utc, -1, "fa_IR@calendar=persian", UCAL_DEFAULT, &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  ucal_clear(calendar);
  ucal_setDate(calendar, 1206, 0, 1, &status);
  const double firstMillis = ucal_getMillis(calendar, &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  ASSERT_EQ(std::fmod(firstMillis, 86400000.0), 0.0);

  for (int64_t dayNumber = static_cast<int64_t>(firstMillis / 86400000.0);; ++dayNumber) {
    const CalendarDate expected{ucal_get(calendar, UCAL_YEAR, &status), ucal_get(calendar, UCAL_MONTH, &status) + 1,
                                ucal_get(calendar, UCAL_DATE, &status)};
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    if (expected.year > 1498) break;
    const std::optional<CalendarDate> actual = PersianDateFromDays(dayNumber);
    ASSERT_TRUE(actual.has_value()) << dayNumber;
    ASSERT_EQ(*actual, expected) << "day " << dayNumber << ": got " << Text(actual);
    ucal_add(calendar, UCAL_DATE, 1, &status);
  }
  ucal_close(calendar);
}

// Walks the whole range month by month: each month begins on day 1 the day
// after the previous one ended, months 1 to 6 have 31 days, 7 to 11 have 30
// and month 12 has 29 or 30, so every year has 365 or 366 days.
TEST(PersianCalendar, ChainsEveryMonthFrom622To9999) {
  const int64_t lastDay = DaysFromCivil(9999, 12, 31);
  int64_t firstOfMonth = DaysFromCivil(622, 3, 22);
  int64_t year = 1;
  int month = 1;
  int64_t newYear = firstOfMonth;
  for (;;) {
    ASSERT_EQ(PersianDateFromDays(firstOfMonth), (CalendarDate{year, month, 1})) << "day " << firstOfMonth;
    int length = month <= 6 ? 31 : 30;
    if (firstOfMonth + length - 1 > lastDay) break;
    if (month == 12) {
      const std::optional<CalendarDate> last = PersianDateFromDays(firstOfMonth + 29);
      ASSERT_TRUE(last.has_value());
      length = last->month == 12 ? 30 : 29;
    }
    ASSERT_EQ(PersianDateFromDays(firstOfMonth + length - 1), (CalendarDate{year, month, length})) << "day " << firstOfMonth;
    firstOfMonth += length;
    if (++month == 13) {
      const int64_t yearLength = firstOfMonth - newYear;
      ASSERT_TRUE(yearLength == 365 || yearLength == 366) << year;
      newYear = firstOfMonth;
      month = 1;
      ++year;
    }
  }
  EXPECT_EQ(year, 9378);
  EXPECT_TRUE(PersianDateFromDays(lastDay).has_value());
  EXPECT_EQ(PersianDateFromDays(lastDay + 1), std::nullopt);
}

// A second computation of the new year by other published formulae: the March
// equinox from Meeus's mean-equinox polynomials and 24 periodic terms
// (Astronomical Algorithms, chapter 27, years -1000 to 3000) in place of the
// VSOP87 series and nutation, and the equation of time from Smart's series
// over the low-accuracy solar elements (chapter 28). It shares only the ΔT
// model and the definition of noon at 52.5° east with the calendar. It agrees
// with the full computation within two minutes, so only years whose equinox
// lies further than three minutes from apparent noon are compared.
struct IndependentNewYear {
  int64_t dayNumber;
  double minutesFromNoon;  // apparent noon minus the equinox
};

double MeanEquinoxPolynomial(int year) {
  if (year < 1000) {
    const double y = year / 1000.0;
    return 1721139.29189 + y * (365242.13740 + y * (0.06134 + y * (0.00111 - 0.00071 * y)));
  }
  const double y = (year - 2000) / 1000.0;
  return 2451623.80984 + y * (365242.37404 + y * (0.05169 + y * (-0.00411 - 0.00057 * y)));
}

double MarchEquinoxByPeriodicTerms(int year) {
  static constexpr double kTerms[][3] = {
      {485, 324.96, 1934.136}, {203, 337.23, 32964.467}, {199, 342.08, 20.186},  {182, 27.85, 445267.112},
      {156, 73.14, 45036.886}, {136, 171.52, 22518.443}, {77, 222.54, 65928.934}, {74, 296.72, 3034.906},
      {70, 243.58, 9037.513},  {58, 119.81, 33718.147},  {52, 297.17, 150.678},   {50, 21.02, 2281.226},
      {45, 247.54, 29929.562}, {44, 325.15, 31555.956},  {29, 60.93, 4443.417},   {18, 155.12, 67555.328},
      {17, 288.79, 4562.452},  {16, 198.04, 62894.029},  {14, 199.76, 31436.921}, {12, 95.39, 14577.848},
      {12, 287.11, 31931.756}, {12, 320.81, 34777.259},  {9, 227.73, 1222.114},   {8, 15.45, 16859.074},
  };
  const double mean = MeanEquinoxPolynomial(year);
  const double t = (mean - 2451545) / 36525;
  const double w = (35999.373 * t - 2.47) * kDegree;
  const double deltaLambda = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
  double sum = 0;
  for (const auto& term : kTerms) sum += term[0] * std::cos((term[1] + term[2] * t) * kDegree);
  return mean + 0.00001 * sum / deltaLambda;
}

// Smart's equation of time, in days; t: Julian centuries of TT from J2000.0.
double EquationOfTimeBySmart(double t) {
  const double meanLongitude = (280.46646 + t * (36000.76983 + t * 0.0003032)) * kDegree;
  const double meanAnomaly = (357.52911 + t * (35999.05029 - t * 0.0001537)) * kDegree;
  const double e = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
  const double obliquity = (23 + 26.0 / 60 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 3600) * kDegree;
  const double y = std::pow(std::tan(obliquity / 2), 2);
  const double radians = y * std::sin(2 * meanLongitude) - 2 * e * std::sin(meanAnomaly) +
                         4 * e * y * std::sin(meanAnomaly) * std::cos(2 * meanLongitude) - y * y * std::sin(4 * meanLongitude) / 2 -
                         1.25 * e * e * std::sin(2 * meanAnomaly);
  return radians / (2 * std::numbers::pi);
}

IndependentNewYear NewYearByPeriodicTerms(int persianYear) {
  const double equinox = MarchEquinoxByPeriodicTerms(persianYear + 621);
  const double universal = equinox - DeltaTSeconds(2000 + (equinox - 2451545) / 365.2425) / 86400;
  const int64_t localDate = static_cast<int64_t>(std::floor(universal + 3.5 / 24 - kJulianDayOfDayZero));
  const double meanNoon = kJulianDayOfDayZero + static_cast<double>(localDate) + 8.5 / 24;
  const double apparentNoon = meanNoon - EquationOfTimeBySmart((equinox - 2451545) / 36525);
  const double minutes = (apparentNoon - universal) * 1440;
  return IndependentNewYear{minutes >= 0 ? localDate : localDate + 1, minutes};
}

TEST(PersianCalendar, IndependentFormulaeReproduceMeeusExamples) {
  // Astronomical Algorithms, Example 28.b: E = 0.059825 radian at 1992 October 13.0 TT.
  EXPECT_NEAR(EquationOfTimeBySmart((2448908.5 - 2451545) / 36525), 0.059825 / (2 * std::numbers::pi), 1e-6);
  // Table 27.E: the March equinox of 2000 at 07:36:10 TT (JDE 2451623.81678),
  // which the periodic terms reach within a minute.
  EXPECT_NEAR(MarchEquinoxByPeriodicTerms(2000), 2451623.81678, 60.0 / 86400);
}

TEST(PersianCalendar, NewYearAgreesWithIndependentFormulaeFrom622To3000) {
  for (int year = 1; year <= 3000 - 621; ++year) {
    const IndependentNewYear independent = NewYearByPeriodicTerms(year);
    if (std::fabs(independent.minutesFromNoon) < 3) continue;
    EXPECT_EQ(PersianDateFromDays(independent.dayNumber), (CalendarDate{year, 1, 1}))
        << "year " << year << ", equinox " << independent.minutesFromNoon << " minutes before noon";
    if (year > 1) {
      EXPECT_EQ(PersianDateFromDays(independent.dayNumber - 1)->year, year - 1) << year;
    }
  }
}

// Borkowski, "The Persian calendar for 3000 years" (Earth, Moon and Planets
// 74, 1996), derived from his own equinox computations the years -61 to 3177
// at which the 33-year leap pattern shifts. This gives the March day, in the
// proleptic Gregorian calendar, of 1 Farvardin of a year.
int BorkowskiMarchDay(int persianYear) {
  constexpr int kBreaks[] = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181, 1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
  const int gregorianYear = persianYear + 621;
  int leapDays = -14;
  int previous = kBreaks[0];
  int jump = 0;
  for (int i = 1; i < static_cast<int>(std::size(kBreaks)); ++i) {
    jump = kBreaks[i] - previous;
    if (persianYear < kBreaks[i]) break;
    leapDays += jump / 33 * 8 + jump % 33 / 4;
    previous = kBreaks[i];
  }
  const int n = persianYear - previous;
  leapDays += n / 33 * 8 + (n % 33 + 3) / 4;
  if (jump % 33 == 4 && jump - n == 4) ++leapDays;
  const int gregorianLeapDays = gregorianYear / 4 - (gregorianYear / 100 + 1) * 3 / 4 - 150;
  return 20 + leapDays - gregorianLeapDays;
}

// Borkowski decides by 12:00 Tehran mean time, a few minutes before apparent
// noon at 52.5° east in March, and used another ΔT (a quarter of an hour apart
// in the seventh century, more after 3000): his new year may fall a day later
// where the equinox came shortly before apparent noon, and nowhere else.
TEST(PersianCalendar, NewYearAgreesWithBorkowskiExceptJustBeforeApparentNoon) {
  for (int year = 1; year <= 3177; ++year) {
    const std::optional<CalendarDate> date = PersianDateFromDays(DaysFromCivil(year + 621, 3, BorkowskiMarchDay(year)));
    if (date == CalendarDate{year, 1, 1}) continue;
    EXPECT_EQ(date, (CalendarDate{year, 1, 2})) << "year " << year;
    if (year + 621 <= 3000) {
      const double minutes = NewYearByPeriodicTerms(year).minutesFromNoon;
      EXPECT_TRUE(minutes > -2 && minutes < 20) << "year " << year << ", equinox " << minutes << " minutes before noon";
    }
  }
}

}  // namespace
}  // namespace ombrelux::launcher

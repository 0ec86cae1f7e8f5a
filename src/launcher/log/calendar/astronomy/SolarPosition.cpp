/*
 * Turns a Julian Ephemeris Day into the sun's apparent ecliptic longitude and the equation of
 * time. It sums the truncated VSOP87 series for the earth's heliocentric longitude, latitude and
 * radius as polynomials in Julian millennia, turns them to the geocentric sun, and applies the FK5
 * correction, nutation and aberration. It then finds the right ascension through the true
 * obliquity and sets it against the sun's mean longitude. All trigonometry goes through the file's
 * own elementary functions, and the series tables are constexpr, so no state is shared between
 * calls.
 */
#include "launcher/log/calendar/astronomy/SolarPosition.h"

#include <numbers>

#include "launcher/log/calendar/astronomy/ElementaryFunctions.h"

namespace ombrelux::launcher {

namespace {

// The Julian day of the J2000.0 epoch; tau and t are counted from it.
constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kArcsecond = kDegree / 3600;

// One periodic term A cos(B + C τ) of a VSOP87 series: A in 1e-8 radian or
// 1e-8 astronomical unit, B in radians, C in radians per Julian millennium.
struct VsopTerm {
  double a, b, c;
};

// The earth's heliocentric coordinates on the ecliptic and equinox of date,
// truncated VSOP87D as printed in Meeus's Appendix III.
constexpr VsopTerm kL0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849}, {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097}, {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694},
    {753, 2.533, 5507.553}, {505, 4.583, 18849.228}, {492, 4.205, 775.523},
    {357, 2.920, 0.067}, {317, 5.849, 11790.629}, {284, 1.899, 796.298},
    {271, 0.315, 10977.079}, {243, 0.345, 5486.778}, {206, 4.806, 2544.314},
    {205, 1.869, 5573.143}, {202, 2.458, 6069.777}, {156, 0.833, 213.299},
    {132, 3.411, 2942.463}, {126, 1.083, 20.775}, {115, 0.645, 0.980},
    {103, 0.636, 4694.003}, {102, 0.976, 15720.839}, {102, 4.267, 7.114},
    {99, 6.21, 2146.17}, {98, 0.68, 155.42}, {86, 5.98, 161000.69},
    {85, 1.30, 6275.96}, {85, 3.67, 71430.70}, {80, 1.81, 17260.15},
    {79, 3.04, 12036.46}, {75, 1.76, 5088.63}, {74, 3.50, 3154.69},
    {74, 4.68, 801.82}, {70, 0.83, 9437.76}, {62, 3.98, 8827.39},
    {61, 1.82, 7084.90}, {57, 2.78, 6286.60}, {56, 4.39, 14143.50},
    {56, 3.47, 6279.55}, {52, 0.19, 12139.55}, {52, 1.33, 1748.02},
    {51, 0.28, 5856.48}, {49, 0.49, 1194.45}, {41, 5.37, 8429.24},
    {41, 2.40, 19651.05}, {39, 6.17, 10447.39}, {37, 6.04, 10213.29},
    {37, 2.57, 1059.38}, {36, 1.71, 2352.87}, {36, 1.78, 6812.77},
    {33, 0.59, 17789.85}, {30, 0.44, 83996.85}, {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
// The leading term, taken times tau, is 6283.31966747 radians per millennium, the earth's mean
// motion. Its zero frequency gives cos 0 = 1, so it adds its amplitude unchanged.
constexpr VsopTerm kL1[] = {
    {628331966747.0, 0, 0}, {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523}, {119, 5.796, 26.298}, {109, 2.966, 1577.344},
    {93, 2.59, 18849.23}, {72, 1.14, 529.69}, {68, 1.87, 398.15},
    {67, 4.41, 5507.55}, {59, 2.89, 5223.69}, {56, 2.17, 155.42},
    {45, 0.40, 796.30}, {36, 0.47, 775.52}, {29, 2.65, 7.11},
    {21, 5.34, 0.98}, {19, 1.85, 5486.78}, {19, 4.97, 213.30},
    {17, 2.99, 6275.96}, {16, 0.03, 2544.31}, {16, 1.43, 2146.17},
    {15, 1.21, 10977.08}, {12, 2.83, 1748.02}, {12, 3.26, 5088.63},
    {12, 5.27, 1194.45}, {12, 2.08, 4694.00}, {11, 0.77, 553.57},
    {10, 1.30, 6286.60}, {10, 4.24, 1349.87}, {9, 2.70, 242.73},
    {9, 5.64, 951.72}, {8, 5.30, 2352.87}, {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
};
constexpr VsopTerm kL2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152},
    {27, 0.05, 3.52}, {16, 5.19, 26.30}, {16, 3.68, 155.42},
    {10, 0.76, 18849.23}, {9, 2.06, 77713.77}, {7, 0.83, 775.52},
    {5, 4.66, 1577.34}, {4, 1.03, 7.11}, {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55}, {3, 1.19, 242.73},
    {3, 6.12, 529.69}, {3, 0.31, 398.15}, {3, 2.28, 553.57},
    {2, 4.38, 5223.69}, {2, 3.75, 0.98},
};
constexpr VsopTerm kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52}, {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
// A term with phase 3.142 and zero frequency has cos ≈ −1, so it adds a constant of about −114
// (×1e-8·τ⁴).
constexpr VsopTerm kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr VsopTerm kL5[] = {{1, 3.14, 0}};

constexpr VsopTerm kB0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.70, 2352.87}, {32, 4.00, 1577.34},
};
constexpr VsopTerm kB1[] = {{9, 3.90, 5507.55}, {6, 1.73, 5223.69}};

constexpr VsopTerm kR0[] = {
    {100013989, 0, 0}, {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849}, {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770}, {542, 4.564, 3930.210}, {472, 3.661, 5884.927},
    {346, 0.964, 5507.553}, {329, 5.900, 5223.694}, {307, 0.299, 5573.143},
    {243, 4.273, 11790.629}, {212, 5.847, 1577.344}, {186, 5.022, 10977.079},
    {175, 3.012, 18849.228}, {110, 5.055, 5486.778}, {98, 0.89, 6069.78},
    {86, 5.69, 15720.84}, {86, 1.27, 161000.69}, {65, 0.27, 17260.15},
    {63, 0.92, 529.69}, {57, 2.01, 83996.85}, {56, 5.24, 71430.70},
    {49, 3.25, 2544.31}, {47, 2.58, 775.52}, {45, 5.54, 9437.76},
    {43, 6.01, 6275.96}, {39, 5.36, 4694.00}, {38, 2.39, 8827.39},
    {37, 0.83, 19651.05}, {37, 4.90, 12139.55}, {36, 1.67, 12036.46},
    {35, 1.84, 2942.46}, {33, 0.24, 7084.90}, {32, 0.18, 5088.63},
    {32, 1.78, 398.15}, {28, 1.21, 6286.60}, {28, 1.90, 6279.55},
    {26, 4.59, 10447.39},
};
constexpr VsopTerm kR1[] = {
    {103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}, {702, 3.142, 0},
    {32, 1.02, 18849.23}, {31, 2.84, 5507.55}, {25, 1.32, 5223.69},
    {18, 1.42, 1577.34}, {10, 5.91, 10977.08}, {9, 1.42, 6275.96},
    {9, 0.27, 5486.78},
};
constexpr VsopTerm kR2[] = {
    {4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}, {12, 3.14, 0},
    {9, 3.63, 77713.77}, {6, 1.87, 5573.14}, {3, 5.47, 18849.23},
};
constexpr VsopTerm kR3[] = {{145, 4.273, 6283.076}, {7, 3.92, 12566.15}};
constexpr VsopTerm kR4[] = {{4, 2.56, 6283.08}};

template <int N>
double Series(const VsopTerm (&terms)[N], double tau) {
  double sum = 0;
  // The sum stays in units of 1e-8, which the caller scales. C·τ reaches at most about 1.3e6
  // radians for τ = 8, still below kLargestAngle, so Cosine never returns NaN within the supported
  // years.
  for (const VsopTerm& term : terms) sum += term.a * Cosine(term.b + term.c * tau);
  return sum;
}

// One row of the IAU 1980 nutation series: multiples of the arguments D, M,
// M′, F and Ω, then Δψ and Δε coefficients in 0.0001″ (constant, per century).
struct NutationTerm {
  // Every multiple in the table lies between −2 and 3, so signed char holds them.
  signed char d, m, mp, f, omega;
  double psi0, psi1, eps0, eps1;
};

constexpr NutationTerm kNutation[] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},  {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},        {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},          {0, 0, 1, 0, 0, 712, 0.1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},         {0, 0, 0, 2, 1, -386, -0.4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -0.1},             {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},                  {-2, 0, 0, 2, 1, 129, 0.1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},                 {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0},                {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0},              {0, 0, 1, 2, 1, -51, 0, 27, 0},
    {-2, 0, 2, 0, 0, 48, 0, 0, 0},                    {0, 0, -2, 2, 1, 46, 0, -24, 0},
    {2, 0, 0, 2, 2, -38, 0, 16, 0},                   {0, 0, 2, 2, 2, -31, 0, 13, 0},
    {0, 0, 2, 0, 0, 29, 0, 0, 0},                     {-2, 0, 1, 2, 2, 29, 0, -12, 0},
    {0, 0, 0, 2, 0, 26, 0, 0, 0},                     {-2, 0, 0, 2, 0, -22, 0, 0, 0},
    {0, 0, -1, 2, 1, 21, 0, -10, 0},                  {0, 2, 0, 0, 0, 17, -0.1, 0, 0},
    {2, 0, -1, 0, 1, 16, 0, -8, 0},                   {-2, 2, 0, 2, 2, -16, 0.1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},                    {-2, 0, 1, 0, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},                   {0, 0, 2, -2, 0, 11, 0, 0, 0},
    {2, 0, -1, 2, 1, -10, 0, 5, 0},                   {2, 0, 1, 2, 2, -8, 0, 3, 0},
    {0, 1, 0, 2, 2, 7, 0, -3, 0},                     {-2, 1, 1, 0, 0, -7, 0, 0, 0},
    {0, -1, 0, 2, 2, -7, 0, 3, 0},                    {2, 0, 0, 2, 1, -7, 0, 3, 0},
    {2, 0, 1, 0, 0, 6, 0, 0, 0},                      {-2, 0, 2, 2, 2, 6, 0, -3, 0},
    {-2, 0, 1, 2, 1, 6, 0, -3, 0},                    {2, 0, -2, 0, 1, -6, 0, 3, 0},
    {2, 0, 0, 0, 1, -6, 0, 3, 0},                     {0, -1, 1, 0, 0, 5, 0, 0, 0},
    {-2, -1, 0, 2, 1, -5, 0, 3, 0},                   {-2, 0, 0, 0, 1, -5, 0, 3, 0},
    {0, 0, 2, 2, 1, -5, 0, 3, 0},                     {-2, 0, 2, 0, 1, 4, 0, 0, 0},
    {-2, 1, 0, 2, 1, 4, 0, 0, 0},                     {0, 0, 1, -2, 0, 4, 0, 0, 0},
    {-1, 0, 1, 0, 0, -4, 0, 0, 0},                    {-2, 1, 0, 0, 0, -4, 0, 0, 0},
    {1, 0, 0, 0, 0, -4, 0, 0, 0},                     {0, 0, 1, 2, 0, 3, 0, 0, 0},
    {0, 0, -2, 2, 2, -3, 0, 0, 0},                    {-1, -1, 1, 0, 0, -3, 0, 0, 0},
    {0, 1, 1, 0, 0, -3, 0, 0, 0},                     {0, -1, 1, 2, 2, -3, 0, 0, 0},
    {2, -1, -1, 2, 2, -3, 0, 0, 0},                   {0, 0, 3, 2, 2, -3, 0, 0, 0},
    {2, -1, 0, 2, 2, -3, 0, 0, 0},
};

struct Nutation {
  double longitude;  // Δψ, radians
  double obliquity;  // Δε, radians
};

// t: Julian centuries of TT from J2000.0.
Nutation NutationAt(double t) {
  // The five fundamental arguments are D, M, M′, F and Ω, in degrees, then converted to radians.
  // They are left unreduced; Sine and Cosine do the reduction. At t = 10, d is about 4.45e6
  // degrees, or 77 700 radians.
  const double d = (297.85036 + t * (445267.111480 + t * (-0.0019142 + t / 189474))) * kDegree;
  const double m = (357.52772 + t * (35999.050340 + t * (-0.0001603 - t / 300000))) * kDegree;
  const double mp = (134.96298 + t * (477198.867398 + t * (0.0086972 + t / 56250))) * kDegree;
  const double f = (93.27191 + t * (483202.017538 + t * (-0.0036825 + t / 327270))) * kDegree;
  const double omega = (125.04452 + t * (-1934.136261 + t * (0.0020708 + t / 450000))) * kDegree;
  double psi = 0;
  double eps = 0;
  for (const NutationTerm& term : kNutation) {
    // A row's argument is an integer combination of the five angles. Its size stays a few times
    // the largest of them, within the reduction's range.
    const double argument = term.d * d + term.m * m + term.mp * mp + term.f * f + term.omega * omega;
    const SineCosine angle = SineAndCosine(argument);
    // Δψ takes the sine and Δε the cosine of the same argument. This is why SineAndCosine is
    // called once per row. Each coefficient grows linearly in t.
    psi += (term.psi0 + term.psi1 * t) * angle.sine;
    eps += (term.eps0 + term.eps1 * t) * angle.cosine;
  }
  // The sums are in units of 0.0001″. The first row alone has an amplitude of −17.1996″ in Δψ at t
  // = 0.
  return Nutation{psi * 0.0001 * kArcsecond, eps * 0.0001 * kArcsecond};
}

// Laskar's mean obliquity of the ecliptic, valid for ten thousand years
// either side of J2000.0; u: units of 10 000 Julian years.
double MeanObliquity(double u) {
  // The coefficients are in arcseconds for u⁰ to u¹⁰. 84381.448″ is 23°26′21.448″, the mean
  // obliquity at J2000.0.
  constexpr double kCoefficients[] = {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45};
  double arcseconds = 0;
  // Horner's scheme runs from the u¹⁰ coefficient down, so each step multiplies once and adds
  // once.
  for (int i = 10; i >= 0; --i) arcseconds = arcseconds * u + kCoefficients[i];
  return arcseconds * kArcsecond;
}

// x reduced to (−π, π]; over the supported years |x| stays below 1e5.
double SignedAngle(double x) { return x - 2 * std::numbers::pi * static_cast<double>(CeilingToInteger((x - std::numbers::pi) / (2 * std::numbers::pi))); }

}  // namespace

ApparentSun ApparentSunAt(double julianEphemerisDay) {
  // There are 365250 days in a Julian millennium. VSOP87 uses millennia, while nutation uses
  // centuries.
  const double tau = (julianEphemerisDay - kJ2000) / 365250;  // Julian millennia
  const double t = tau * 10;                                   // Julian centuries

  // Each L is summed as L0 + τ(L1 + τ(L2 + …)), and the 1e-8 scaling gives radians. The result is
  // not reduced to a turn and grows by about 6283 radians per millennium.
  const double earthL =
      (Series(kL0, tau) + tau * (Series(kL1, tau) + tau * (Series(kL2, tau) + tau * (Series(kL3, tau) + tau * (Series(kL4, tau) + tau * Series(kL5, tau)))))) *
      1e-8;
  // B comes from two series in radians. R comes from five, in astronomical units.
  const double earthB = (Series(kB0, tau) + tau * Series(kB1, tau)) * 1e-8;
  const double radius = (Series(kR0, tau) + tau * (Series(kR1, tau) + tau * (Series(kR2, tau) + tau * (Series(kR3, tau) + tau * Series(kR4, tau))))) * 1e-8;

  // Geocentric geometric place of the sun, corrected from the VSOP87 dynamical
  // frame to FK5.
  const double geometricL = earthL + std::numbers::pi;
  // λ′ is the auxiliary longitude the FK5 correction uses. It serves only for the latitude
  // correction below.
  const double lambdaPrime = geometricL - (1.397 * t + 0.00031 * t * t) * kDegree;
  // The longitude itself shifts by a constant −0.09033″.
  const double theta = geometricL - 0.09033 * kArcsecond;
  const SineCosine primeAngle = SineAndCosine(lambdaPrime);
  // The heliocentric latitude of the earth is negated to give the sun's geocentric latitude. The
  // small FK5 term is then added.
  const double beta = -earthB + 0.03916 * kArcsecond * (primeAngle.cosine - primeAngle.sine);

  const Nutation nutation = NutationAt(t);
  // R is in astronomical units, so at R = 1 the aberration is −20.4898″. It shrinks as the earth
  // moves farther out.
  const double aberration = -20.4898 * kArcsecond / radius;
  const double lambda = theta + nutation.longitude + aberration;
  // MeanObliquity expects units of 10 000 Julian years, which is t/100 centuries. Adding Δε gives
  // the true obliquity.
  const double epsilon = MeanObliquity(t / 100) + nutation.obliquity;

  const SineCosine lambdaAngle = SineAndCosine(lambda);
  const SineCosine epsilonAngle = SineAndCosine(epsilon);
  // tan α = (sin λ cos ε − tan β sin ε)/cos λ. ArcTangent2 takes the numerator and denominator
  // apart so that α lands in the right quadrant, in [−π, π].
  const double alpha = ArcTangent2(lambdaAngle.sine * epsilonAngle.cosine - Tangent(beta) * epsilonAngle.sine, lambdaAngle.cosine);
  // This is the sun's mean longitude in degrees, as a polynomial in millennia. It grows by about
  // 360° a year and is not reduced either.
  const double meanLongitude =
      (280.4664567 + tau * (360007.6982779 + tau * (0.03032028 + tau * (1.0 / 49931 + tau * (-1.0 / 15300 - tau / 2000000))))) * kDegree;
  // E = L0 − 0.0057183° − α + Δψ cos ε. L0 is unreduced while α lies in [−π, π], so the difference
  // is a small angle plus a whole number of turns. SignedAngle strips those turns and leaves (−π,
  // π].
  const double equation = SignedAngle(meanLongitude - 0.0057183 * kDegree - alpha + nutation.longitude * epsilonAngle.cosine);

  // TruncatedRemainder keeps the sign of its argument and is exact here, because the divisor 360
  // is an integer. A negative λ therefore needs the shift that follows: −0.5° gives −0.5, then
  // 359.5.
  double longitude = TruncatedRemainder(lambda / kDegree, 360);
  if (longitude < 0) longitude += 360;
  // One full turn of hour angle is one day, so radians over 2π give days. For example, E = 0.01
  // radian becomes 0.0015915 days, or about 137.5 seconds.
  return ApparentSun{longitude, equation / (2 * std::numbers::pi)};
}

}  // namespace ombrelux::launcher

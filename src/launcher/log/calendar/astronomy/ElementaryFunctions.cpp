#include "launcher/log/calendar/astronomy/ElementaryFunctions.h"

#include <cmath>
#include <limits>

namespace ombrelux::launcher {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this, sin x and tan x round to x (and keep the sign of a zero).
constexpr double kTinyAngle = 0x1p-27;

double Magnitude(double x) { return x < 0 ? -x : x; }

// a + b = sum + error exactly (Knuth's two-sum), whatever the magnitudes.
struct ExactSum {
  double sum, error;
};
ExactSum TwoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  const double aPart = sum - bPart;
  return ExactSum{sum, (a - aPart) + (b - bPart)};
}

// An angle x as n·π/2 + (high + low), |high + low| ≤ π/4 or a hair more.
struct ReducedAngle {
  int quadrant;  // n mod 4
  double high, low;
};

// Cody and Waite's reduction with π/2 in three parts: the first two have 30
// significant bits, so that n times each is exact for n < 2^23, and
// x − n·part1 is exact besides (the two lie within a factor of two); the
// third carries the next 53 bits. The sum of the differences is kept as a
// pair of doubles, so that the remainder is good to about 2^-90 absolutely.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPiPart1 = 0x1.921fb548p+0;
constexpr double kHalfPiPart2 = -0x1.de973dc8p-31;
constexpr double kHalfPiPart3 = -0x1.9d9cceba3f91fp-62;
// Adding and taking away 1.5·2^52 rounds a double below 2^51 to an integer.
constexpr double kRoundingShift = 0x1.8p52;

ReducedAngle Reduce(double x) {
  const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;  // |n| < 2^23
  const double first = x - n * kHalfPiPart1;                             // exact
  const ExactSum second = TwoSum(first, -(n * kHalfPiPart2));
  const ExactSum third = TwoSum(second.sum, -(n * kHalfPiPart3));
  const double low = second.error + third.error;
  const double high = third.sum + low;
  return ReducedAngle{static_cast<int>(static_cast<int64_t>(n) & 3), high, low - (high - third.sum)};
}

// sin(r + low) for |r| ≤ π/4 + ε, |low| ≤ ulp(r): the Taylor series to r^17,
// whose first omitted term is below 2^-60 of r there.
double SineNearZero(double r, double low) {
  const double z = r * r;
  const double tail =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 +
                     z * (-1.0 / 39916800 + z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)))))));
  // sin(r + low) ≈ sin r + low·cos r, and cos r ≈ 1 − r²/2 is enough for low.
  return r + (r * z * tail + low * (1 - 0.5 * z));
}

// cos(r + low) likewise: the Taylor series to r^16, whose first omitted term
// is below 2^-58 there. 1 − r²/2 is summed with its rounding error restored,
// since it carries most of the value.
double CosineNearZero(double r, double low) {
  const double z = r * r;
  const double tail =
      1.0 / 24 +
      z * (-1.0 / 720 +
           z * (1.0 / 40320 +
                z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z * (1.0 / 20922789888000))))));
  const double halfZ = 0.5 * z;
  const double head = 1 - halfZ;
  return head + (((1 - head) - halfZ) + (z * z * tail - r * low));
}

}  // namespace

double Sine(double x) {
  if (!(Magnitude(x) < kLargestAngle)) return kNaN;
  if (Magnitude(x) < kTinyAngle) return x;
  const ReducedAngle a = Reduce(x);
  switch (a.quadrant) {
    case 0: return SineNearZero(a.high, a.low);
    case 1: return CosineNearZero(a.high, a.low);
    case 2: return -SineNearZero(a.high, a.low);
    default: return -CosineNearZero(a.high, a.low);
  }
}

double Cosine(double x) {
  if (!(Magnitude(x) < kLargestAngle)) return kNaN;
  const ReducedAngle a = Reduce(x);
  switch (a.quadrant) {
    case 0: return CosineNearZero(a.high, a.low);
    case 1: return -SineNearZero(a.high, a.low);
    case 2: return -CosineNearZero(a.high, a.low);
    default: return SineNearZero(a.high, a.low);
  }
}

SineCosine SineAndCosine(double x) {
  if (!(Magnitude(x) < kLargestAngle)) return SineCosine{kNaN, kNaN};
  if (Magnitude(x) < kTinyAngle) return SineCosine{x, 1};
  const ReducedAngle a = Reduce(x);
  const double s = SineNearZero(a.high, a.low);
  const double c = CosineNearZero(a.high, a.low);
  switch (a.quadrant) {
    case 0: return SineCosine{s, c};
    case 1: return SineCosine{c, -s};
    case 2: return SineCosine{-s, -c};
    default: return SineCosine{-c, s};
  }
}

double Tangent(double x) {
  if (!(Magnitude(x) < kLargestAngle)) return kNaN;
  if (Magnitude(x) < kTinyAngle) return x;
  const ReducedAngle a = Reduce(x);
  const double s = SineNearZero(a.high, a.low);
  const double c = CosineNearZero(a.high, a.low);
  // tan(r + π/2) = −cot r; on |r| ≤ π/4 neither part loses relative accuracy.
  return a.quadrant % 2 == 0 ? s / c : -c / s;
}

namespace {

// An angle as high + low, to well beyond double precision.
struct AngleParts {
  double high, low;
};

// atan(k/8), π/2 − atan(k/8), π − atan(k/8) and π/2 + atan(k/8) for k = 0 to 8.
constexpr AngleParts kArcTangentOf[9] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
constexpr AngleParts kHalfPiLessArcTangentOf[9] = {
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {0x1.7249faa996a21p+0, 0x1.a8cc1e7480c68p-54},
    {0x1.5368c951e9cfdp+0, -0x1.96f47948a99f1p-54},
    {0x1.3647503caf55cp+0, 0x1.17e21d9a42c9ap-55},
    {0x1.1b6e192ebbe44p+0, 0x1.b1b466a88828ep-54},
    {0x1.031f57e54adbep+0, 0x1.338b4259c0270p-54},
    {0x1.dac670561bb4fp-1, 0x1.a2b7f222f65e2p-55},
    {0x1.b434ee31013fdp-1, -0x1.0520d0701d877p-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
constexpr AngleParts kPiLessArcTangentOf[9] = {
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {0x1.8234d7f6ecb9dp+1, -0x1.3cd17e5a39792p-54},
    {0x1.72c43f4b1650ap+1, 0x1.c1b6f4f44e10bp-53},
    {0x1.643382c07913ap+1, 0x1.a65371fe67254p-54},
    {0x1.56c6e7397f5aep+1, 0x1.660b64ece6f4bp-53},
    {0x1.4a9f8694c6d6bp+1, 0x1.26f6d2c582f3bp-53},
    {0x1.3fc176b7a8560p+1, -0x1.441a3bd3f1083p-58},
    {0x1.361d162e61b8bp+1, 0x1.4be8fd7c9b7e6p-53},
    {0x1.2d97c7f3321d2p+1, 0x1.a79394c9e8a0ap-54},
};
constexpr AngleParts kHalfPiPlusArcTangentOf[9] = {
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {0x1.b1f56fdeef00fp+0, 0x1.17f14fdc1574cp-55},
    {0x1.d0d6a1369bd34p+0, -0x1.a23602a65700cp-57},
    {0x1.edf81a4bd64d4p+0, 0x1.a8d3b7956a1c1p-54},
    {0x1.0468a8ace4df6p+1, 0x1.0620bf7406affp-55},
    {0x1.109009519d639p+1, 0x1.01398408cb59ep-54},
    {0x1.1b6e192ebbe44p+1, 0x1.b1b466a88828ep-53},
    {0x1.251279b802819p+1, 0x1.6eaa5d3534893p-55},
    {0x1.2d97c7f3321d2p+1, 0x1.a79394c9e8a0ap-54},
};
constexpr double kPi = 0x1.921fb54442d18p+1;

// atan u for 0 ≤ u ≤ 1/8: the Taylor series to u^19, whose first omitted
// term is below 2^-62 of u there.
double ArcTangentNearZero(double u) {
  const double z = u * u;
  const double tail =
      -1.0 / 3 +
      z * (1.0 / 5 +
           z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15 + z * (1.0 / 17 + z * (-1.0 / 19))))))));
  return u + u * z * tail;
}

}  // namespace

double ArcTangent2(double y, double x) {
  const bool left = std::signbit(x);  // x < 0 or x = −0
  if (y == 0) return left ? (std::signbit(y) ? -kPi : kPi) : y;
  const double ay = Magnitude(y);
  const double ax = Magnitude(x);
  // t = tan of the angle to the nearer axis, in [0, 1]; then with c = k/8
  // next below t, atan t = atan c + atan u, u = (t − c)/(1 + t·c) in [0, 1/8],
  // and t − c is exact (t lies between c and 2c when k > 0). Keeping u ≥ 0
  // keeps the sum with atan c from cancelling.
  const bool nearXAxis = ax >= ay;
  const double t = nearXAxis ? ay / ax : ax / ay;
  const int k = static_cast<int>(t * 8);
  const double c = k * 0.125;
  const double atanU = ArcTangentNearZero((t - c) / (1 + t * c));
  const AngleParts& base = nearXAxis ? (left ? kPiLessArcTangentOf[k] : kArcTangentOf[k])
                                     : (left ? kHalfPiPlusArcTangentOf[k] : kHalfPiLessArcTangentOf[k]);
  const bool adds = nearXAxis != left;
  const double angle = base.high + (base.low + (adds ? atanU : -atanU));
  return y < 0 ? -angle : angle;
}

int64_t FloorToInteger(double x) {
  const int64_t truncated = static_cast<int64_t>(x);
  return static_cast<double>(truncated) > x ? truncated - 1 : truncated;
}

int64_t CeilingToInteger(double x) {
  const int64_t truncated = static_cast<int64_t>(x);
  return static_cast<double>(truncated) < x ? truncated + 1 : truncated;
}

int64_t RoundToInteger(double x) {
  const int64_t truncated = static_cast<int64_t>(x);
  const double fraction = x - static_cast<double>(truncated);  // exact
  if (fraction >= 0.5) return truncated + 1;
  if (fraction <= -0.5) return truncated - 1;
  return truncated;
}

double TruncatedRemainder(double x, double divisor) {
  // n·divisor is exact, and so is x − n·divisor: a multiple of ulp(x) no
  // larger than x. The quotient may round across an integer: one step mends it.
  const int64_t n = static_cast<int64_t>(x / divisor);
  double remainder = x - static_cast<double>(n) * divisor;
  if (x >= 0) {
    if (remainder < 0) remainder += divisor;
    if (remainder >= divisor) remainder -= divisor;
  } else {
    if (remainder > 0) remainder -= divisor;
    if (remainder <= -divisor) remainder += divisor;
  }
  return std::copysign(remainder, x);  // a zero remainder takes the sign of x
}

}  // namespace ombrelux::launcher

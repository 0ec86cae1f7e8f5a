#pragma once

#include <cstdint>

// The trigonometry and rounding the solar position needs, computed here rather
// than by the C maths library so that the launcher loads no shared library but
// the C library at start-up. Sine and cosine keep within one unit in the last
// place of the C library's values, tangent and arc tangent within two.
namespace ombrelux::launcher {

// The solar series reach about 3.4e6 radians (a nutation term in the year
// 10000); below this bound the remainder after the reduction by π/2 is good to
// about 2^-90.
// Larger or non-finite arguments give NaN.
constexpr double kLargestAngle = 8388608;  // 2^23 radians

struct SineCosine {
  double sine, cosine;
};

double Sine(double x);
double Cosine(double x);
SineCosine SineAndCosine(double x);  // one reduction for both
double Tangent(double x);

// The angle of the point (x, y) from the positive x axis, in [−π, π], with the
// signs of zero of the C library: finite arguments.
double ArcTangent2(double y, double x);

// Through a 64-bit integer: |x| < 2^62.
int64_t FloorToInteger(double x);
int64_t CeilingToInteger(double x);
int64_t RoundToInteger(double x);  // halves away from zero

// x − n·divisor for the integer n that truncates x / divisor, so the sign of
// x: exact, as fmod, for |x| < 2^52 and an integer divisor from 1 to 2^20.
double TruncatedRemainder(double x, double divisor);

}  // namespace ombrelux::launcher

#include "launcher/log/calendar/astronomy/ElementaryFunctions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

// The C maths library is the oracle here: its sine, cosine, tangent and arc
// tangent are within one unit in the last place, and fmod, floor, ceil and
// llround are exact.
namespace ombrelux::launcher {
namespace {

constexpr double kPi = std::numbers::pi;

// Units in the last place between two doubles of the same sign, or across
// zero counting both zeros as one.
uint64_t UlpsApart(double a, double b) {
  const auto ordered = [](double d) {
    const int64_t bits = std::bit_cast<int64_t>(d);
    return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
  };
  const int64_t x = ordered(a);
  const int64_t y = ordered(b);
  return x > y ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y) : static_cast<uint64_t>(y) - static_cast<uint64_t>(x);
}

struct Worst {
  uint64_t ulps = 0;
  double argument = 0;
};

// The largest disagreement with the oracle over the arguments.
Worst WorstOver(const std::vector<double>& arguments, const std::function<double(double)>& ours, double (*oracle)(double)) {
  Worst worst;
  for (double x : arguments) {
    const uint64_t ulps = UlpsApart(ours(x), oracle(x));
    if (ulps > worst.ulps) worst = Worst{ulps, x};
  }
  return worst;
}

// Evenly spaced arguments over [from, to], plus as many at random (fixed seed).
std::vector<double> Samples(double from, double to, int count) {
  std::vector<double> samples;
  std::mt19937_64 random(20260314);
  std::uniform_real_distribution<double> uniform(from, to);
  for (int i = 0; i <= count; ++i) samples.push_back(from + (to - from) * i / count);
  for (int i = 0; i < count; ++i) samples.push_back(uniform(random));
  return samples;
}

// The edge values of a reduction by π/2: zeros, its multiples, their
// neighbours, and the largest arguments accepted.
std::vector<double> EdgeAngles() {
  std::vector<double> angles{0.0, -0.0, 1e-300, -1e-300, 0x1p-27, 0x1.fffffffffffffp-28, 1e-9, kLargestAngle - 1,
                             std::nextafter(kLargestAngle, 0)};
  for (double k : {1.0, 2.0, 3.0, 4.0, 8.0, 100.0, 1e3, 1e4, 1e5, 1e6, 5e6}) {
    for (double base : {kPi / 4 * k, kPi / 2 * k, kPi * k, 2 * kPi * k}) {
      if (base >= kLargestAngle) continue;
      for (double x : {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300)}) {
        angles.push_back(x);
        angles.push_back(-x);
      }
    }
  }
  return angles;
}

// The ranges used: nutation and the solar angles reach 3.4e6 radians in the
// year 10000, the VSOP87 terms 1.3e6 radians.
struct Range {
  double from, to;
  int count;
};
constexpr Range kRanges[] = {{-2 * kPi, 2 * kPi, 200000}, {-2e3, 2e3, 100000}, {-3.5e6, 3.5e6, 200000}, {-std::nextafter(kLargestAngle, 0), std::nextafter(kLargestAngle, 0), 100000}};

TEST(ElementaryFunctions, SineAndCosineStayWithinOneUlpAndTangentWithinTwoOfTheCLibrary) {
  struct Function {
    const char* name;
    std::function<double(double)> ours;
    double (*oracle)(double);
    uint64_t tolerance;
  } functions[] = {
      {"sine", Sine, std::sin, 1},
      {"cosine", Cosine, std::cos, 1},
      {"sine of the pair", [](double x) { return SineAndCosine(x).sine; }, std::sin, 1},
      {"cosine of the pair", [](double x) { return SineAndCosine(x).cosine; }, std::cos, 1},
      {"tangent", Tangent, std::tan, 2},
  };
  for (const Function& f : functions) {
    for (const Range& range : kRanges) {
      const Worst worst = WorstOver(Samples(range.from, range.to, range.count), f.ours, f.oracle);
      EXPECT_LE(worst.ulps, f.tolerance) << f.name << " at " << std::hexfloat << worst.argument << " in [" << range.from << ", " << range.to << "]";
    }
    const Worst worst = WorstOver(EdgeAngles(), f.ours, f.oracle);
    EXPECT_LE(worst.ulps, f.tolerance) << f.name << " at " << std::hexfloat << worst.argument;
  }
  EXPECT_TRUE(std::signbit(Sine(-0.0)));
  EXPECT_TRUE(std::signbit(Tangent(-0.0)));
  EXPECT_EQ(Cosine(0.0), 1.0);
}

TEST(ElementaryFunctions, AnglesBeyondTheReductionGiveNaN) {
  for (double x : {kLargestAngle, -kLargestAngle, 1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(Sine(x))) << x;
    EXPECT_TRUE(std::isnan(Cosine(x))) << x;
    EXPECT_TRUE(std::isnan(SineAndCosine(x).sine)) << x;
    EXPECT_TRUE(std::isnan(Tangent(x))) << x;
  }
}

TEST(ElementaryFunctions, ArcTangent2StaysWithinTwoUlpsOfTheCLibraryInEveryQuadrant) {
  std::vector<std::pair<double, double>> points;
  // Every direction around the circle, at several distances, and the
  // neighbours of the table's breakpoints tan⁻¹(k/8) and of the diagonals.
  for (const double angle : Samples(-kPi, kPi, 200000)) {
    for (double radius : {1.0, 1e-5, 3e7}) points.emplace_back(radius * std::sin(angle), radius * std::cos(angle));
  }
  for (int k = 0; k <= 8; ++k) {
    for (double t : {k / 8.0, std::nextafter(k / 8.0, 0.0), std::nextafter(k / 8.0, 2.0), (k + 0.5) / 8, std::nextafter((k + 0.5) / 8, 0.0)}) {
      for (double sx : {1.0, -1.0}) {
        for (double sy : {1.0, -1.0}) {
          points.emplace_back(sy * t, sx);
          points.emplace_back(sy, sx * t);
        }
      }
    }
  }
  // The axes, with both zeros, and extremes of magnitude.
  for (double zero : {0.0, -0.0}) {
    for (double other : {1.0, -1.0, 1e-300, -1e300, 0.0, -0.0}) {
      points.emplace_back(zero, other);
      points.emplace_back(other, zero);
    }
  }
  points.emplace_back(1e-300, 1e300);
  points.emplace_back(-1e300, 1e-300);
  points.emplace_back(5e-324, -1.0);

  for (const auto& [y, x] : points) {
    const double ours = ArcTangent2(y, x);
    const double oracle = std::atan2(y, x);
    const uint64_t ulps = UlpsApart(ours, oracle);
    EXPECT_LE(ulps, 2u) << std::hexfloat << "atan2(" << y << ", " << x << ") = " << ours << ", not " << oracle;
    if (oracle == 0) {
      EXPECT_EQ(std::signbit(ours), std::signbit(oracle)) << y << ", " << x;
    }
  }
}

TEST(ElementaryFunctions, IntegerFloorCeilingAndRoundingAreExact) {
  std::vector<double> values{0.0,  -0.0, 0.5,  -0.5, 1.5,  -1.5, 2.5,  -2.5, 0.49999999999999994, -0.49999999999999994, 1e-300,
                             -1e-300, 4503599627370495.5, -4503599627370495.5, 4503599627370497.0, 1e18, -1e18};
  // Julian days and day numbers over the supported years, at quarter days and
  // a hair either side.
  for (double v = -5e6; v <= 5e6; v += 97.25) {
    values.push_back(v);
    values.push_back(std::nextafter(v, -1e300));
    values.push_back(std::nextafter(v, 1e300));
  }
  for (double v : values) {
    EXPECT_EQ(FloorToInteger(v), static_cast<int64_t>(std::floor(v))) << std::hexfloat << v;
    EXPECT_EQ(CeilingToInteger(v), static_cast<int64_t>(std::ceil(v))) << std::hexfloat << v;
    EXPECT_EQ(RoundToInteger(v), std::llround(v)) << std::hexfloat << v;
  }
}

TEST(ElementaryFunctions, TruncatedRemainderIsExactlyFmod) {
  std::vector<double> values{0.0, -0.0, 360.0, -360.0, 720.0, 359.99999999999994, -359.99999999999994, 1e-300, 0x1p52 - 0.5, -0x1p52 + 0.5};
  // Apparent longitudes in degrees over the supported years reach 3e6.
  for (double v : Samples(-3e6, 3e6, 300000)) values.push_back(v);
  for (double k = 1; k < 1e13; k *= 3.7) {
    for (double v : {360 * k, std::nextafter(360 * k, 0.0), std::nextafter(360 * k, 1e300)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (double v : values) {
    for (double divisor : {360.0, 1.0, 7.0}) {
      const double ours = TruncatedRemainder(v, divisor);
      const double oracle = std::fmod(v, divisor);
      EXPECT_TRUE(ours == oracle && std::signbit(ours) == std::signbit(oracle))
          << std::hexfloat << v << " mod " << divisor << ": " << ours << ", not " << oracle;
    }
  }
}

}  // namespace
}  // namespace ombrelux::launcher

#pragma once

namespace ombrelux::launcher {

// The sun as seen from the earth's centre at one moment of Terrestrial Time,
// given as a Julian Ephemeris Day.
struct ApparentSun {
  double longitude;       // apparent ecliptic longitude, true equinox of date, degrees in [0, 360)
  double equationOfTime;  // apparent minus mean solar time, in days
};

// After Meeus, Astronomical Algorithms (2nd ed.): the earth from the truncated
// VSOP87D series of its Appendix III, the FK5 correction, nutation by the IAU
// 1980 theory (Table 22.A), the mean obliquity of Laskar, the annual aberration
// −20.4898″/R, and the equation of time of its chapter 28.
ApparentSun ApparentSunAt(double julianEphemerisDay);

}  // namespace ombrelux::launcher

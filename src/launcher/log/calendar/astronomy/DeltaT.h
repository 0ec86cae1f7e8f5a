#pragma once

namespace ombrelux::launcher {

// ΔT = TT − UT in seconds at a decimal Gregorian year, from the Espenak–Meeus
// polynomial expressions (Five Millennium Canon of Solar Eclipses), with their
// long-term parabola −20 + 32 u² after 2150. Meant for the years 500 onward;
// earlier years extrapolate the 500–1600 polynomial.
double DeltaTSeconds(double decimalYear);

}  // namespace ombrelux::launcher

#pragma once

#include <cstdint>
#include <string>

namespace ombrelux::launcher {

// A number in Hebrew numerals, UTF-8 encoded: 5000 is first subtracted from
// numbers above it; a double quote (gershayim) goes before the last letter of
// a numeral of several letters, an apostrophe (geresh) after a single letter.
// Empty for numbers below 1, which no date holds.
std::string HebrewNumeral(int64_t number);

}  // namespace ombrelux::launcher

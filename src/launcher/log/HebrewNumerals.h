#pragma once

#include <cstdint>
#include <string>

namespace ombrelux::launcher {

// A positive number in Hebrew numerals, UTF-8 encoded: 5000 is first
// subtracted from numbers above it; gershayim (") before the last letter of a
// numeral of several letters, geresh (') after a single letter.
std::string HebrewNumeral(int64_t number);

}  // namespace ombrelux::launcher

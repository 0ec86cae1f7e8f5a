#include "launcher/log/HebrewNumerals.h"

namespace ombrelux::launcher {

// Placeholder until the Hebrew calendar lands.
std::string HebrewNumeral(int64_t number) { return std::to_string(number); }

}  // namespace ombrelux::launcher

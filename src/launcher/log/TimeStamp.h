#pragma once

#include <string>

#include "launcher/log/RecordInstant.h"

namespace ombrelux::launcher {

// The record instant as local date and time with seven fractional digits and
// the UTC offset, always 33 ASCII characters: 2025-03-01T09:04:05.0123456+01:00.
// Always Gregorian, whatever the user's locale.
std::string FormatTimeStamp(const RecordInstant& instant);

}  // namespace ombrelux::launcher

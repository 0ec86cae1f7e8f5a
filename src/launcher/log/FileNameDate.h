#pragma once

#include <string>

#include "launcher/log/RecordInstant.h"

namespace ombrelux::launcher {

// The record instant's local date as "yyyy-MM-dd" in the calendar that the
// user's locale prefers. Throws ArgumentOutOfRangeError when the date lies
// outside the range of that calendar.
std::string FormatFileNameDate(const RecordInstant& instant);

}  // namespace ombrelux::launcher

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "launcher/log/zone/PosixTzRule.h"

namespace ombrelux::launcher {

// A zone's offsets from UTC over time, as its zone file gives them. The
// empty rules are UTC. Offsets are seconds east of UTC.
struct ZoneRules {
  std::vector<int64_t> transitionTimes;    // seconds since 1970, strictly ascending
  std::vector<int32_t> transitionOffsets;  // the offset from each transition on
  int32_t initialOffset = 0;               // before the first transition: time type 0
  std::optional<PosixTzRule> footer;       // after the last transition
};

// The offset in effect at an instant in seconds since 1970-01-01T00:00:00
// UTC. Allocates nothing.
int32_t OffsetAt(const ZoneRules& rules, int64_t unixSeconds);

}  // namespace ombrelux::launcher

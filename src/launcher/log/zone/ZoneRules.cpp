#include "launcher/log/zone/ZoneRules.h"

#include <algorithm>

namespace ombrelux::launcher {

int32_t OffsetAt(const ZoneRules& rules, int64_t unixSeconds) {
  const std::vector<int64_t>& times = rules.transitionTimes;
  // Without transitions the footer, when there is one, holds for all time.
  if (times.empty() || unixSeconds > times.back()) {
    if (rules.footer) return OffsetAt(*rules.footer, unixSeconds);
    return times.empty() ? rules.initialOffset : rules.transitionOffsets.back();
  }
  const auto after = std::upper_bound(times.begin(), times.end(), unixSeconds);
  if (after == times.begin()) return rules.initialOffset;
  return rules.transitionOffsets[static_cast<std::size_t>(after - times.begin() - 1)];
}

}  // namespace ombrelux::launcher

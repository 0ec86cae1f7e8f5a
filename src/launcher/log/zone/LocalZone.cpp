#include "launcher/log/zone/LocalZone.h"

#include <cstdlib>

#include "launcher/log/zone/ZoneLookup.h"

namespace ombrelux::launcher {

int64_t LocalZoneOffsetSeconds(int64_t unixSeconds) {
  // Kept for the rest of the process, even if TZ or the zone data change.
  static const ZoneRules rules = LookUpZoneRules(std::getenv("TZ"), std::getenv("TZDIR"), "/etc/localtime");
  return OffsetAt(rules, unixSeconds);
}

}  // namespace ombrelux::launcher

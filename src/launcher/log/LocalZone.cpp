#include "launcher/log/LocalZone.h"

namespace ombrelux::launcher {

// Placeholder until the zone data reader lands: every zone is UTC.
int64_t LocalZoneOffsetSeconds(int64_t) { return 0; }

}  // namespace ombrelux::launcher

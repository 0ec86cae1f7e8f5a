#pragma once

#include <cstdint>

namespace ombrelux::launcher {

// The local zone's offset from UTC, in seconds, at a moment given in seconds
// since 1970-01-01T00:00:00 UTC. The zone's rules are looked up once per
// process, on the first call, from TZ, TZDIR and /etc/localtime.
int64_t LocalZoneOffsetSeconds(int64_t unixSeconds);

}  // namespace ombrelux::launcher

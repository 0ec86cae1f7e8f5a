#pragma once

#include "launcher/log/zone/ZoneRules.h"

namespace ombrelux::launcher {

// Finds the local zone's rules from the values of TZ and TZDIR (null when
// not set) and the system's zone file (normally "/etc/localtime"). TZ names
// a zone file, never a POSIX rule. The first candidate file that is there
// (it can be opened and is not a directory) decides; UTC when it holds no
// usable zone data, is refused unread (see ReadZoneFile), or when none is there.
ZoneRules LookUpZoneRules(const char* tz, const char* tzdir, const char* systemZoneFile);

}  // namespace ombrelux::launcher

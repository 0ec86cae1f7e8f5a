#pragma once

#include <optional>
#include <span>

#include "launcher/log/zone/ZoneRules.h"

namespace ombrelux::launcher {

// Decodes zone data in the TZif format (RFC 8536, versions 1 to 3; version 4
// differs only in leap-second records, which a clock in POSIX time never
// needs, and is read alike). Every count, index and offset is checked
// before use; nothing when the bytes are not usable TZif data. A version 2+
// file whose 64-bit part is damaged keeps the rules of its intact 32-bit
// part, and a footer that is not a rule is left out.
std::optional<ZoneRules> ParseTzif(std::span<const unsigned char> bytes);

}  // namespace ombrelux::launcher

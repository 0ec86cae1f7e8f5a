#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ombrelux::launcher {

// Far above any real zone file (the largest in a tz database is a few KB).
inline constexpr std::size_t kMaxZoneFileBytes = 1 << 20;

// The whole content of the zone file at `path`, or nothing when it cannot be
// read. Only a regular file (symbolic links followed) of at most
// kMaxZoneFileBytes can be read: a FIFO, a terminal or a device such as
// /dev/zero is refused without a blocking open or an endless read.
std::optional<std::vector<unsigned char>> ReadZoneFile(const std::string& path);

}  // namespace ombrelux::launcher

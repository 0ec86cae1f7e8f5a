#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ombrelux::launcher {

// Far above any real zone file (the largest in a tz database is a few KB).
inline constexpr std::size_t kMaxZoneFileBytes = 1 << 20;

// What one candidate zone file gave.
struct ZoneFileContent {
  enum class State {
    kAbsent,   // cannot be opened (missing, access denied), is a directory, or reading failed
    kRefused,  // there, but not a regular file or larger than kMaxZoneFileBytes: never read
    kRead,     // bytes holds the whole content
  };
  State state;
  std::vector<unsigned char> bytes;
};

// Reads the zone file at `path`. Only a regular file (symbolic links
// followed) of at most kMaxZoneFileBytes is read: a FIFO, a terminal or a
// device such as /dev/zero is refused without a blocking open or an endless
// read.
ZoneFileContent ReadZoneFile(const std::string& path);

}  // namespace ombrelux::launcher

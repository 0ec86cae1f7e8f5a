#include "launcher/log/zone/ZoneLookup.h"

#include <string>

#include "launcher/log/zone/TzifData.h"
#include "launcher/log/zone/ZoneFile.h"

namespace ombrelux::launcher {

namespace {

std::string ZoneDirectory(const char* tzdir) {
  if (tzdir == nullptr || *tzdir == '\0') return "/usr/share/zoneinfo/";
  std::string directory = tzdir;
  if (directory.back() != '/') directory += '/';
  return directory;
}

}  // namespace

ZoneRules LookUpZoneRules(const char* tz, const char* tzdir, const char* systemZoneFile) {
  std::string candidates[2];
  if (tz == nullptr) {
    candidates[0] = systemZoneFile;
    candidates[1] = ZoneDirectory(tzdir) + "localtime";
  } else {
    std::string name = tz;
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (name.empty()) return ZoneRules{};
    candidates[0] = name.front() == '/' ? name : ZoneDirectory(tzdir) + name;
  }
  for (const std::string& path : candidates) {
    if (path.empty()) break;
    const ZoneFileContent file = ReadZoneFile(path);
    if (file.state == ZoneFileContent::State::kAbsent) continue;
    // A file that is there decides, even one refused unread: it is no zone data, so UTC.
    if (file.state == ZoneFileContent::State::kRefused) return ZoneRules{};
    return ParseTzif(file.bytes).value_or(ZoneRules{});
  }
  return ZoneRules{};
}

}  // namespace ombrelux::launcher

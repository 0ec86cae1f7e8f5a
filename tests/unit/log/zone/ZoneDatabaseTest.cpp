#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "unit/log/zone/SystemZone.h"
#include "unit/log/zone/TzifBuilder.h"
#include "launcher/Errors.h"
#include "launcher/log/TimeStamp.h"
#include "launcher/log/zone/TzifData.h"
#include "launcher/log/zone/ZoneFile.h"

// Every zone of the installed tz database, read by this reader and by the
// system's own functions, must give the same offset around each stored
// transition and at the changes its footer rule makes decades ahead.
namespace ombrelux::launcher {
namespace {

namespace fs = std::filesystem;

const char* const kZoneDirectory = "/usr/share/zoneinfo";

// How an instant's offset compares with the system's tm_gmtoff. Every row but
// the first is a choice where the two legitimately differ; the test counts
// each row and fails on anything else.
enum class Agreement {
  Same,  // same seconds, and the same hours and minutes as strftime's %z
  // Not whole minutes (local mean time): the seconds are dropped toward
  // zero, so the record shows what %z shows, not tm_gmtoff itself.
  CutToMinutes,
  // Cut to zero from less than a minute west (Accra -00:00:52): a zero offset
  // is written +00:00, where %z keeps the sign of tm_gmtoff: -00:00.
  CutToZeroWrittenPlus,
  // Cut, but more than 14 hours (local mean time of Alaska before 1867,
  // Manila before 1845): taking a record instant refuses it.
  BeyondFourteenHours,
  // Before the first transition RFC 8536 gives time type 0; this C library
  // (before glibc 2.41) gives its first standard-time type instead.
  BeforeFirstTransitionTypeZero,
};
constexpr const char* kAgreementNames[] = {"same", "cut to minutes", "cut to zero, written +00:00",
                                           "beyond 14 hours",
                                           "before first transition: type 0"};

// Zone files, one per zone: symbolic links and the posix/ and right/ copies
// are skipped (right/ counts leap seconds, which a POSIX clock never does).
std::vector<fs::path> InstalledZoneFiles() {
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(kZoneDirectory); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "posix" || name == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink() || !it->is_regular_file()) continue;
    const std::vector<unsigned char> content = ReadZoneFile(it->path().string()).bytes;
    if (content.size() >= 4 && std::equal(content.begin(), content.begin() + 4, "TZif")) {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// UTC instant of midnight starting a day.
int64_t UnixDay(int64_t year, int month, int day) { return DaysFromCivil(year, month, day) * 86'400; }

// The instants to probe: one second either side of every stored transition,
// and, in spans mostly only the footer covers, a week apart and one second
// either side of every change the system shows. Asks the system's functions,
// so call it with the zone's SystemZone in place.
std::vector<int64_t> Probes(const ZoneRules& rules) {
  std::vector<int64_t> probes;
  for (const int64_t t : rules.transitionTimes) {
    if (t > INT64_MIN) probes.push_back(t - 1);
    probes.push_back(t);
  }
  const std::pair<int64_t, int64_t> spans[] = {
      {UnixDay(2037, 1, 1), UnixDay(2041, 1, 1)},
      {UnixDay(2099, 12, 1), UnixDay(2101, 1, 31)},
      {UnixDay(2399, 12, 1), UnixDay(2401, 1, 31)},
  };
  for (const auto& [from, to] : spans) {
    for (int64_t a = from; a < to; a += 7 * 86'400) {
      probes.push_back(a);
      int64_t b = a + 7 * 86'400;
      const auto before = SystemZone::OffsetAt(a);
      if (before == SystemZone::OffsetAt(b)) continue;
      int64_t lo = a;  // last instant known to have the earlier offset
      while (b - lo > 1) {
        const int64_t mid = lo + (b - lo) / 2;
        (SystemZone::OffsetAt(mid) == before ? lo : b) = mid;
      }
      probes.push_back(lo);
      probes.push_back(b);
    }
  }
  return probes;
}

// The record instant for a UTC instant, or nothing when it is refused.
std::optional<RecordInstant> Record(int64_t unixSeconds, int64_t offsetSeconds) {
  try {
    return MakeRecordInstant(kUnixEpochTicks + unixSeconds * kTicksPerSecond, offsetSeconds);
  } catch (const InvalidArgumentError&) {
    return std::nullopt;
  }
}

TEST(ZoneDatabase, EveryInstalledZoneGivesTheSystemsOffsetsAroundItsChanges) {
  const std::vector<fs::path> zones = InstalledZoneFiles();
  ASSERT_GT(zones.size(), 300u) << "the tz database (tzdata) is not installed";
  std::size_t rows[std::size(kAgreementNames)] = {};
  std::size_t footerProbes = 0;
  for (const fs::path& path : zones) {
    const ZoneFileContent file = ReadZoneFile(path.string());
    ASSERT_EQ(file.state, ZoneFileContent::State::kRead) << path;
    const std::optional<ZoneRules> rules = ParseTzif(file.bytes);
    ASSERT_TRUE(rules) << path;
    std::string tz = ":";
    tz += path.string();
    const SystemZone system(tz);
    for (const int64_t t : Probes(*rules)) {
      const std::optional<int64_t> expected = SystemZone::OffsetAt(t);
      // Years the system's struct tm cannot hold, or a time stamp cannot show.
      if (!expected || t < UnixDay(1, 1, 2) || t >= UnixDay(9999, 12, 31)) continue;
      const int64_t ours = OffsetAt(*rules, t);
      if (!rules->transitionTimes.empty() && t > rules->transitionTimes.back() && rules->footer) ++footerProbes;
      Agreement agreement = Agreement::Same;
      if (ours != *expected) {
        const bool before = !rules->transitionTimes.empty() && t < rules->transitionTimes.front();
        ASSERT_TRUE(before && ours == rules->initialOffset)
            << path << " at " << t << ": ours " << ours << ", system " << *expected;
        agreement = Agreement::BeforeFirstTransitionTypeZero;
      } else {
        const std::optional<RecordInstant> record = Record(t, ours);
        if (!record) {
          ASSERT_GT(std::abs(ours), 14 * 3600 + 59) << path << " at " << t;
          agreement = Agreement::BeyondFourteenHours;
        } else {
          const std::string text = FormatTimeStamp(*record).substr(27);
          if (ours > -60 && ours < 0) {
            ASSERT_EQ(text, "+00:00");
            ASSERT_EQ(SystemZone::OffsetText(t), "-00:00");
            agreement = Agreement::CutToZeroWrittenPlus;
          } else {
            ASSERT_EQ(text, SystemZone::OffsetText(t)) << path << " at " << t;
            if (ours % 60 != 0) agreement = Agreement::CutToMinutes;
          }
        }
      }
      ++rows[static_cast<int>(agreement)];
    }
  }
  EXPECT_GT(footerProbes, 1000u) << "the footer rules were hardly reached";
  EXPECT_GT(rows[static_cast<int>(Agreement::CutToMinutes)], 0u);
  std::cout << zones.size() << " zones; " << footerProbes << " instants after the last transition\n";
  for (std::size_t i = 0; i < std::size(rows); ++i) std::cout << "  " << kAgreementNames[i] << ": " << rows[i] << "\n";
}

// No installed zone starts with a daylight-saving type, so the last row of
// the table above stays empty there; a file of our own shows the difference.
TEST(ZoneDatabase, BeforeTheFirstTransitionTimeTypeZeroHoldsEvenWhereTheSystemDiffers) {
  const TzifSpec spec{'2', {1000, 2000}, {1, 2}, {{3600, true}, {-18000, false}, {-14400, true}}, "AAA7"};
  const std::vector<unsigned char> bytes = MakeTzif(spec);
  const fs::path path = fs::temp_directory_path() / ("zone-type-zero-" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const std::optional<ZoneRules> rules = ParseTzif(bytes);
  ASSERT_TRUE(rules);
  EXPECT_EQ(OffsetAt(*rules, 999), 3600);
  std::string tz = ":";
  tz += path.string();
  {
    const SystemZone system(tz);
    // glibc before 2.41 takes the first standard-time type; later ones type 0.
    const std::optional<int64_t> systemOffset = SystemZone::OffsetAt(999);
    EXPECT_TRUE(systemOffset == -18000 || systemOffset == 3600);
    EXPECT_EQ(SystemZone::OffsetAt(1000), -18000);
    EXPECT_EQ(OffsetAt(*rules, 1000), -18000);
  }
  fs::remove(path);
}

}  // namespace
}  // namespace ombrelux::launcher

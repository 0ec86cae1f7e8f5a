/*
 * Checks how time zone rules are found from a TZ value, a zone directory and a system zone file,
 * and what offset and stamp they give at a UTC instant. The first test reads the installed zone
 * database and compares whole formatted stamps. The fixture builds its own directory with copies
 * of real zone files next to odd entries: plain text, a directory, symbolic links, a FIFO, a
 * sparse gigabyte file and text just over the size cap. Table tests then check which candidate
 * decides the offset and which file states ReadZoneFile reports.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"
#include "support/UtcTicks.h"
#include "launcher/log/TimeStamp.h"
#include "launcher/log/zone/ZoneFile.h"
#include "launcher/log/zone/ZoneLookup.h"

namespace ombrelux::launcher {
namespace {

namespace fs = std::filesystem;

const std::string kZoneDirectory = "/usr/share/zoneinfo/";

// Whole-tick instants become Unix seconds for the offset lookup, while the full tick value is kept
// for the fractional digits of the stamp.
std::string TimeStampIn(const ZoneRules& rules, int64_t utcTicks) {
  const int64_t unixSeconds = (utcTicks - kUnixEpochTicks) / kTicksPerSecond;
  return FormatTimeStamp(MakeRecordInstant(utcTicks, OffsetAt(rules, unixSeconds)));
}

// Kolkata shows the date rolling over: 20:00 UTC on 28 February plus +05:30 gives 01:30 on 1
// March. The Berlin rows cover the last second before the spring jump, the jump itself to
// 03:00+02:00, and the repeated 02:30 in October, where only the offset tells the two instants
// apart.
TEST(ZoneLookup, TimeStampsInNamedZones) {
  struct Case {
    const char* tz;
    int64_t utcTicks;
    const char* expected;
  } cases[] = {
      {"Europe/Berlin", UtcTicks(2025, 3, 1, 8, 4, 5, 123456), "2025-03-01T09:04:05.0123456+01:00"},
      {":Europe/Berlin", UtcTicks(2025, 3, 1, 8, 4, 5, 123456), "2025-03-01T09:04:05.0123456+01:00"},
      {"America/New_York", UtcTicks(2025, 7, 4, 3, 30, 0, 0), "2025-07-03T23:30:00.0000000-04:00"},
      {"Asia/Kolkata", UtcTicks(2025, 2, 28, 20, 0, 0, 0), "2025-03-01T01:30:00.0000000+05:30"},
      {"America/St_Johns", UtcTicks(2025, 1, 15, 12, 0, 0, 0), "2025-01-15T08:30:00.0000000-03:30"},
      {"Europe/Berlin", UtcTicks(2025, 3, 30, 0, 59, 59, 0), "2025-03-30T01:59:59.0000000+01:00"},
      {"Europe/Berlin", UtcTicks(2025, 3, 30, 1, 0, 0, 0), "2025-03-30T03:00:00.0000000+02:00"},
      {"Europe/Berlin", UtcTicks(2025, 10, 26, 0, 30, 0, 0), "2025-10-26T02:30:00.0000000+02:00"},
      {"Europe/Berlin", UtcTicks(2025, 10, 26, 1, 30, 0, 0), "2025-10-26T02:30:00.0000000+01:00"},
      {"Europe/Berlin", UtcTicks(2025, 12, 31, 22, 59, 59, 9999999), "2025-12-31T23:59:59.9999999+01:00"},
      // Local mean time +00:53:28 is cut to +00:53, and the local time is
      // UTC plus the offset written, so the stamp still names its UTC instant.
      {"Europe/Berlin", UtcTicks(1850, 1, 1, 12, 0, 0, 0), "1850-01-01T12:53:00.0000000+00:53"},
      {"America/New_York", UtcTicks(1850, 1, 1, 12, 0, 0, 0), "1850-01-01T07:04:00.0000000-04:56"},
      {"", UtcTicks(2025, 7, 4, 3, 30, 0, 0), "2025-07-04T03:30:00.0000000+00:00"},
      {":", UtcTicks(2025, 7, 4, 3, 30, 0, 0), "2025-07-04T03:30:00.0000000+00:00"},
  };
  for (const Case& c : cases) {
    // Each TZ value here is non-null, and an empty TZ still gives UTC, so the machine's own
    // /etc/localtime never decides a row.
    const ZoneRules rules = LookUpZoneRules(c.tz, nullptr, "/etc/localtime");
    // The TZ value is printed in quotes so a failing "" row can be told apart from a ":" row.
    EXPECT_EQ(TimeStampIn(rules, c.utcTicks), c.expected) << '"' << c.tz << '"';
  }
}

// A zone directory and a system zone file of our own, to follow the order
// in which the candidates are tried.
class ZoneLookupOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Path("zones/Europe"));
    // Each copy sits where a different candidate looks. In January Berlin, Kolkata and New York
    // have distinct offsets, so the offset shows which file was read.
    fs::copy_file(kZoneDirectory + "Europe/Berlin", Path("zones/Europe/Berlin"));
    fs::copy_file(kZoneDirectory + "Asia/Kolkata", Path("zones/localtime"));
    fs::copy_file(kZoneDirectory + "America/New_York", Path("etc-localtime"));
    // This regular file holds a zone name instead of TZif data.
    std::ofstream(Path("not-tzif")) << "Europe/Berlin\n";
    fs::create_directory(Path("directory"));
    fs::create_symlink(Path("zones/Europe/Berlin"), Path("link"));
    // The lookup must refuse the FIFO rather than read it.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // Sparse: a gigabyte of nothing costs no disk.
    const int fd = ::open(Path("huge").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // 1 << 30 is 1,073,741,824 bytes, well above the limit that the later truncate calls probe.
    ASSERT_EQ(::ftruncate(fd, int64_t{1} << 30), 0);
    ::close(fd);
    // Text just over the cap, as a mistaken copy could leave it.
    std::ofstream(Path("large-text")) << std::string(2 << 20, 'x');
    // The file type must be judged after the link is followed, so this link has to be refused like
    // /dev/null itself.
    fs::create_symlink("/dev/null", Path("link-to-null"));
  }
  // A relative name is joined under the temporary root.
  std::string Path(const char* name) const { return root_ / name; }

  testing::TempDirectory root_;
};

// Offsets are seconds east of UTC: 19800 is 5.5 × 3600, so +05:30. New York is at -05:00 because
// these rows are checked in January.
constexpr int32_t kUtc = 0, kBerlin = 3600, kNewYork = -18000, kKolkata = 19800;
// This is midnight UTC on 15 January 2025 in Unix seconds, outside daylight saving time in every
// zone used.
const int64_t kJanuary = DaysFromCivil(2025, 1, 15) * 86'400;

// With TZ unset, the system file is tried first and then localtime in the zone directory. Missing
// or directory entries pass on, but a file that exists and is refused or is not TZif ends the
// search at UTC. A set TZ never falls back to the system file, and a POSIX rule string is looked
// up as a file name.
TEST_F(ZoneLookupOrder, TriesTheCandidatesInOrderAndTheFirstReadableDecides) {
  const std::string zones = Path("zones");  // no trailing "/"
  struct Case {
    const char* what;
    std::optional<std::string> tz;
    std::optional<std::string> tzdir;
    std::string systemZoneFile;
    int32_t expected;
  } cases[] = {
      {"TZ unset: the system zone file", std::nullopt, zones, Path("etc-localtime"), kNewYork},
      {"TZ unset, system file missing: localtime in the zone directory", std::nullopt, zones, Path("missing"), kKolkata},
      {"TZ unset, system file not TZif: UTC, the zone directory unread", std::nullopt, zones, Path("not-tzif"), kUtc},
      {"TZ unset, system file a directory: next candidate", std::nullopt, zones, Path("directory"), kKolkata},
      {"TZ unset, system file a FIFO: there, refused, UTC", std::nullopt, zones, Path("fifo"), kUtc},
      {"TZ unset, system file /dev/null: there, refused, UTC", std::nullopt, zones, "/dev/null", kUtc},
      {"TZ unset, system file a link to /dev/null: UTC", std::nullopt, zones, Path("link-to-null"), kUtc},
      {"TZ unset, system file over the cap: there, refused, UTC", std::nullopt, zones, Path("large-text"), kUtc},
      {"TZ unset, system file a gigabyte: there, refused, UTC", std::nullopt, zones, Path("huge"), kUtc},
      {"TZ unset, system file a symbolic link: followed", std::nullopt, zones, Path("link"), kBerlin},
      {"TZ unset, nothing readable", std::nullopt, Path("directory"), Path("missing"), kUtc},
      {"TZ empty", "", zones, Path("etc-localtime"), kUtc},
      {"TZ only a colon", ":", zones, Path("etc-localtime"), kUtc},
      {"TZ a name, TZDIR without slash", "Europe/Berlin", zones, Path("etc-localtime"), kBerlin},
      {"TZ a name, TZDIR with slash", "Europe/Berlin", zones + "/", Path("etc-localtime"), kBerlin},
      {"TZ a name after a colon", ":Europe/Berlin", zones, Path("etc-localtime"), kBerlin},
      {"TZ a name that is the zone directory's localtime", "localtime", zones, Path("missing"), kKolkata},
      {"TZ a name of no file: UTC, not the system file", "Asia/Nowhere", zones, Path("etc-localtime"), kUtc},
      {"TZ a POSIX rule: a file name like any other", "CET-1CEST,M3.5.0,M10.5.0/3", zones, Path("etc-localtime"), kUtc},
      {"TZ an absolute path", Path("zones/Europe/Berlin"), zones, Path("etc-localtime"), kBerlin},
      {"TZ an absolute path after a colon", std::string(":").append(Path("link")), zones, Path("etc-localtime"), kBerlin},
      {"TZ a directory", Path("directory"), zones, Path("etc-localtime"), kUtc},
      {"TZ a FIFO", Path("fifo"), zones, Path("etc-localtime"), kUtc},
      {"TZ a gigabyte file", Path("huge"), zones, Path("etc-localtime"), kUtc},
      {"TZ /dev/zero", "/dev/zero", zones, Path("etc-localtime"), kUtc},
      {"TZ /dev/tty or none", "/dev/tty", zones, Path("etc-localtime"), kUtc},
      {"TZDIR empty: the system's zone directory", "Europe/Berlin", "", Path("etc-localtime"), kBerlin},
      {"TZDIR unset: the system's zone directory", "America/New_York", std::nullopt, Path("missing"), kNewYork},
  };
  for (const Case& c : cases) {
    // An unset optional becomes nullptr, which is distinct from an empty string in the TZ and
    // TZDIR rows.
    const ZoneRules rules = LookUpZoneRules(c.tz ? c.tz->c_str() : nullptr, c.tzdir ? c.tzdir->c_str() : nullptr,
                                            c.systemZoneFile.c_str());
    EXPECT_EQ(OffsetAt(rules, kJanuary), c.expected) << c.what;
  }
}

TEST_F(ZoneLookupOrder, OnlyRegularFilesUpToTheLimitAreRead) {
  using State = ZoneFileContent::State;
  struct Case {
    std::string path;
    State expected;
  } cases[] = {
      {Path("link"), State::kRead},           {Path("missing"), State::kAbsent},
      {Path("directory"), State::kAbsent},    {Path("fifo"), State::kRefused},
      {Path("huge"), State::kRefused},        {Path("large-text"), State::kRefused},
      {"/dev/zero", State::kRefused},         {"/dev/null", State::kRefused},
      {Path("link-to-null"), State::kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadZoneFile(c.path).state, c.expected) << c.path;
  // Reading through the link yields the target's full contents.
  EXPECT_EQ(ReadZoneFile(Path("link")).bytes.size(), fs::file_size(Path("zones/Europe/Berlin")));

  // Setting the size to exactly kMaxZoneFileBytes is accepted and one byte more is refused, so the
  // limit is inclusive.
  ASSERT_EQ(::truncate(Path("huge").c_str(), kMaxZoneFileBytes), 0);
  const ZoneFileContent atLimit = ReadZoneFile(Path("huge"));
  EXPECT_EQ(atLimit.state, State::kRead);
  EXPECT_EQ(atLimit.bytes.size(), kMaxZoneFileBytes);
  ASSERT_EQ(::truncate(Path("huge").c_str(), kMaxZoneFileBytes + 1), 0);
  EXPECT_EQ(ReadZoneFile(Path("huge")).state, State::kRefused);
}

// A file that cannot be opened passes on to the next candidate, like a
// missing one; root opens anything, so this runs as an unprivileged user.
TEST_F(ZoneLookupOrder, AnUnopenableSystemFilePassesOnToTheNextCandidate) {
  // Mode 0 denies reading to every user except root.
  ASSERT_EQ(::chmod(Path("etc-localtime").c_str(), 0), 0);
  // The root and zone folders are opened to 0755 so the unprivileged child can reach
  // zones/localtime.
  for (const char* folder : {"", "/zones", "/zones/Europe"}) {
    ASSERT_EQ(::chmod((root_.Path() + folder).c_str(), 0755), 0);
  }
  ASSERT_EQ(::chmod(Path("zones/localtime").c_str(), 0644), 0);
  const std::string zones = Path("zones");
  const std::string systemFile = Path("etc-localtime");
  // The child returns 2 if the unreadable file is not reported as absent and 1 if the lookup does
  // not reach Kolkata, so the exit status shows which check failed.
  const int status = testing::RunUnprivileged([&] {
    if (ReadZoneFile(systemFile).state != ZoneFileContent::State::kAbsent) return 2;
    return OffsetAt(LookUpZoneRules(nullptr, zones.c_str(), systemFile.c_str()), kJanuary) == kKolkata ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace ombrelux::launcher

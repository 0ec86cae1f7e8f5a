#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "unit/log/zone/SystemZone.h"

// The whole road of a record instant, in a process of its own, since the
// zone is looked up once per process.
namespace {

struct Probe {
  long long unixSeconds[2];
  std::string timeStamps[2];
};

Probe RunProbe(const std::string& environment) {
  const std::string command = environment + " " TEST_SUPPORT_DIR "/record_instant_probe";
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  EXPECT_EQ(pipe == nullptr ? -1 : ::pclose(pipe), 0) << command;
  Probe probe{};
  std::istringstream lines(output);
  for (int i = 0; i < 2; ++i) lines >> probe.unixSeconds[i] >> probe.timeStamps[i];
  return probe;
}

TEST(TakeRecordInstant, ReadsTheClockAndTheZoneOnceAndKeepsTheZone) {
  struct Case {
    const char* environment;
    const char* systemTz;  // the same zone for the system's functions
  } cases[] = {
      {"TZ=America/St_Johns", "America/St_Johns"},
      {"TZ=:Asia/Kolkata", "Asia/Kolkata"},
      {"TZ=", "UTC"},
      {"TZ=CET-1CEST,M3.5.0,M10.5.0/3", "UTC"},
      {"TZ=Europe/Berlin TZDIR=/usr/share/zoneinfo", "Europe/Berlin"},
  };
  for (const Case& c : cases) {
    const Probe probe = RunProbe(c.environment);
    const SystemZone system(c.systemTz);
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(probe.timeStamps[i].size(), 33u) << c.environment;
      // The offset of the zone named at the start, also after TZ changed.
      EXPECT_EQ(probe.timeStamps[i].substr(27), SystemZone::OffsetText(probe.unixSeconds[i])) << c.environment;
    }
    // The local time is the clock's UTC time plus the offset.
    const time_t t = static_cast<time_t>(probe.unixSeconds[0]);
    struct tm local {};
    ASSERT_NE(::localtime_r(&t, &local), nullptr);
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S", &local);
    EXPECT_EQ(probe.timeStamps[0].substr(0, 19), expected) << c.environment;
  }
}

}  // namespace

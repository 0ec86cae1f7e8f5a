// The calendar selected from real locales, set through the environment of a
// child process, since the selection is made once per process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/ChildProcess.h"
#include "support/UtcTicks.h"
#include "launcher/log/RecordInstant.h"

extern char** environ;

namespace ombrelux::launcher {
namespace {

bool IsLocaleVariable(std::string_view entry) {
  return entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") || entry.starts_with("LC_");
}

// Runs the probe with this process's environment, less its locale settings,
// plus the given entries, and returns what it printed.
std::string RunProbe(const std::vector<std::string>& localeSettings, int64_t utcTicks, int64_t offsetSeconds) {
  std::vector<std::string> environment(localeSettings);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!IsLocaleVariable(*entry)) environment.emplace_back(*entry);
  }
  std::vector<char*> envp = testing::NullTerminated(environment);
  std::string program = TEST_SUPPORT_DIR "/file_name_date_probe";
  std::string ticks = std::to_string(utcTicks);
  std::string offset = std::to_string(offsetSeconds);
  char* argv[] = {program.data(), ticks.data(), offset.data(), nullptr};

  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output = testing::ReadToEnd(pipeEnds[0]);
  ::close(pipeEnds[0]);
  if (spawnError != 0) return "spawn failed";
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "probe failed: " + output;
  return output;
}

TEST(LocaleCalendar, FollowsTheLocaleInTheEnvironment) {
  struct Case {
    std::vector<std::string> settings;
    const char* calendar;
    const char* date;  // of 2025-03-01
  } cases[] = {
      {{"LANG=th_TH.UTF-8"}, "buddhist", "2568-03-01"},
      {{"LC_ALL=th_TH.UTF-8", "LANG=en_US.UTF-8"}, "buddhist", "2568-03-01"},
      {{"LANG=fa_IR.UTF-8"}, "persian", "1403-12-11"},
      {{"LANG=ar_SA.UTF-8"}, "islamic-umalqura", "1446-09-01"},
      {{"LANG=en_US.UTF-8"}, "gregorian", "2025-03-01"},
      {{"LANG=C"}, "gregorian", "2025-03-01"},
      {{"LC_ALL=POSIX", "LANG=th_TH.UTF-8"}, "gregorian", "2025-03-01"},
      {{"LANG=C.UTF-8"}, "gregorian", "2025-03-01"},
      {{}, "gregorian", "2025-03-01"},
      {{"LANG="}, "gregorian", "2025-03-01"},
      {{"LANG=xx_YY"}, "gregorian", "2025-03-01"},
      {{"LANG=zh_TW.UTF-8"}, "gregorian", "2025-03-01"},  // ICU lists gregorian before roc there
      // A base name longer than ICU's usual capacity still finds the region's calendar.
      {{"LANG=th_TH_" + std::string(200, 'A')}, "buddhist", "2568-03-01"},
  };
  for (const Case& c : cases) {
    const std::string output = RunProbe(c.settings, UtcTicks(2025, 3, 1, 8, 4), 3600);
    const std::string settings = c.settings.empty() ? "(none)" : c.settings.front();
    EXPECT_TRUE(output.starts_with("calendar=" + std::string(c.calendar) + " ")) << settings << ": " << output;
    EXPECT_NE(output.find(" date=" + std::string(c.date) + " "), std::string::npos) << settings << ": " << output;
  }
}

// The libraries a program loads at its start, as ldd lists them.
std::string LinkedLibraries(const std::string& program) {
  FILE* ldd = ::popen(("ldd '" + program + "' 2>&1").c_str(), "r");
  if (ldd == nullptr) return "popen failed";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, ldd) != nullptr) output += buffer;
  if (::pclose(ldd) != 0) output += "ldd failed";
  return output;
}

TEST(LocaleCalendar, WritesTheLocalDateNotTheUtcDate) {
  const std::string output = RunProbe({"LANG=en_US.UTF-8"}, UtcTicks(2025, 7, 4, 3, 30), -4 * 3600);
  EXPECT_TRUE(output.starts_with("calendar=gregorian date=2025-07-03 ")) << output;
}

TEST(LocaleCalendar, OpensIcuOnlyWhenTheFirstDateIsFormed) {
  // The sanitizer build links the probe with ICU, which then loads at start.
  if (LinkedLibraries(TEST_SUPPORT_DIR "/file_name_date_probe").find("libicu") != std::string::npos) {
    GTEST_SKIP() << "the probe is linked with ICU in this build";
  }
  const std::string output = RunProbe({"LANG=th_TH.UTF-8"}, UtcTicks(2025, 3, 1, 8, 4), 0);
  EXPECT_NE(output.find(" icu-before=no icu-after=yes\n"), std::string::npos) << output;
}

TEST(LocaleCalendar, LauncherDoesNotLinkIcu) {
  const std::string libraries = LinkedLibraries(LAUNCHER_BINARY);
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libicu"), std::string::npos) << libraries;
}

// The NEEDED entries of a program's dynamic section, as readelf lists them.
std::vector<std::string> NeededLibraries(const std::string& program) {
  std::vector<std::string> needed;
  FILE* readelf = ::popen(("readelf -d '" + program + "' 2>&1").c_str(), "r");
  if (readelf == nullptr) return {"popen failed"};
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, readelf) != nullptr) {
    const std::string_view line(buffer);
    if (line.find("(NEEDED)") == std::string_view::npos) continue;
    const size_t open = line.find('[');
    const size_t close = line.find(']', open);
    needed.emplace_back(open == std::string_view::npos || close == std::string_view::npos ? line : line.substr(open + 1, close - open - 1));
  }
  if (::pclose(readelf) != 0) needed.emplace_back("readelf failed");
  return needed;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(LauncherBinary, NeedsNoSharedLibraryButTheCLibraryAndTheLoader) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer build links the launcher with its runtime and the C++ library";
  // Each further library, the maths library among them, costs every start
  // its loading and relocation.
  const std::vector<std::string> needed = NeededLibraries(LAUNCHER_BINARY);
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end());
  for (const std::string& library : needed) {
    EXPECT_TRUE(library == "libc.so.6" || library.starts_with("ld-linux")) << library;
  }
}

}  // namespace
}  // namespace ombrelux::launcher

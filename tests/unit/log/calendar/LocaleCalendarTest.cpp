// The calendar selected from real locales, set through the environment of a
// child process, since the selection is made once per process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unicode/ucal.h>
#include <unicode/uenum.h>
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

// The calendar that ICU's own data list first for a locale.
std::string FirstCalendarInIcuData(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration* values = ucal_getKeywordValuesForLocale("calendar", locale, true, &status);
  const char* first = U_SUCCESS(status) ? uenum_next(values, nullptr, &status) : nullptr;
  std::string name = first != nullptr ? first : "";
  uenum_close(values);
  return name;
}

TEST(LocaleCalendar, FollowsTheLocaleInTheEnvironment) {
  // Saudi Arabia's locale data moved from Um al-Qura to the Gregorian
  // calendar in ICU 76; either way the launcher follows the data.
  const std::string saudi = FirstCalendarInIcuData("ar_SA");
  ASSERT_TRUE(saudi == "islamic-umalqura" || saudi == "gregorian") << saudi;
  struct Case {
    std::vector<std::string> settings;
    std::string calendar;
    std::string date;  // of 2025-03-01
  } cases[] = {
      {{"LANG=th_TH.UTF-8"}, "buddhist", "2568-03-01"},
      {{"LC_ALL=th_TH.UTF-8", "LANG=en_US.UTF-8"}, "buddhist", "2568-03-01"},
      {{"LC_MESSAGES=th_TH.UTF-8", "LANG=en_US.UTF-8"}, "buddhist", "2568-03-01"},
      {{"LC_ALL=en_US.UTF-8", "LC_MESSAGES=th_TH.UTF-8"}, "gregorian", "2025-03-01"},
      {{"LC_CTYPE=th_TH.UTF-8", "LANG=en_US.UTF-8"}, "gregorian", "2025-03-01"},
      {{"LANG=fa_IR.UTF-8"}, "persian", "1403-12-11"},
      {{"LANG=ar_SA.UTF-8"}, saudi, saudi == "gregorian" ? "2025-03-01" : "1446-09-01"},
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
    EXPECT_TRUE(output.starts_with("calendar=" + c.calendar + " ")) << settings << ": " << output;
    EXPECT_NE(output.find(" date=" + c.date + " "), std::string::npos) << settings << ": " << output;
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

}  // namespace
}  // namespace ombrelux::launcher

// The failure log as the real launcher writes it: a copy of the launcher
// beside a test host, with HOME, XDG_CONFIG_HOME, TZ and the locale set by
// each test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"
#include "support/LogTestSupport.h"

namespace ombrelux::launcher {
namespace {

using logtest::ParseRecord;
using logtest::SplitRecords;
using logtest::Unescape;
using testing::ChildResult;
using testing::CopyFile;
using testing::Exists;
using testing::FolderEntries;
using testing::NullTerminated;
using testing::ReadFile;
using testing::TempDirectory;

constexpr std::string_view kMiddle = " level=Critical category=\"Ombrelux.Launcher\" message=\"";

class FailureLog : public ::testing::Test {
 protected:
  FailureLog() {
    ::mkdir(app.c_str(), 0755);
    ::mkdir(home.c_str(), 0755);
    ::mkdir((home + "/.config").c_str(), 0777);
    CopyFile(LAUNCHER_BINARY, launcher, 0755);
    CopyFile(std::string(TEST_SUPPORT_DIR) + "/test_host", app + "/ORVA.Host", 0755);
    environment = {{"HOME", home}, {"TZ", "UTC"}, {"LC_ALL", "C"}, {"PATH", "/usr/bin:/bin"}};
  }

  // Runs the launcher with `environment` from the scratch folder, with its
  // standard output and error captured; `inChild` runs just before execve.
  ChildResult Launch(const std::function<bool()>& inChild = [] { return true; }) const {
    std::vector<std::string> entries = EnvironmentEntries();
    const std::vector<char*> envp = NullTerminated(entries);
    return testing::RunCaptured([&] {
      if (::chdir(scratch.Path().c_str()) != 0 || !inChild()) return 126;
      ExecLauncher(envp);
    });
  }

  std::vector<std::string> EnvironmentEntries() const {
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    return entries;
  }

  // In a forked child: becomes the launcher, without arguments.
  [[noreturn]] void ExecLauncher(const std::vector<char*>& envp) const {
    char* argv[] = {const_cast<char*>(launcher.c_str()), nullptr};
    ::execve(launcher.c_str(), argv, envp.data());
    ::_exit(127);
  }

  std::string LogDirectory() const { return configuration + "/ORVA/logs/app"; }

  // The one log file's name and content.
  std::pair<std::string, std::string> OnlyLogFile() const {
    const std::vector<std::string> names = FolderEntries(LogDirectory());
    if (names.size() != 1) return {"(" + std::to_string(names.size()) + " files)", ""};
    return {names[0], ReadFile(LogDirectory() + "/" + names[0])};
  }

  TempDirectory scratch{0777};
  std::string app = scratch / "app";
  std::string launcher = app + "/orva-launcher";
  std::string home = scratch / "home";
  std::string configuration = home + "/.config";
  std::map<std::string, std::string> environment;
};

TEST_F(FailureLog, AnUnexpectedExitIsOneExactLineInTheDaysFile) {
  configuration = scratch / "xdg";
  ::mkdir(configuration.c_str(), 0755);
  environment["XDG_CONFIG_HOME"] = configuration + "/";
  environment["TEST_HOST_EXIT"] = "3";
  const ChildResult run = Launch();
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.output, "");
  const auto [name, content] = OnlyLogFile();
  ASSERT_GE(content.size(), 33u) << name;
  const std::string stamp = content.substr(0, 33);
  EXPECT_TRUE(logtest::HasTimeStampShape(stamp)) << stamp;
  EXPECT_EQ(stamp.substr(27), "+00:00");
  EXPECT_EQ(content, stamp + std::string(kMiddle) + "ORVA.Host exited unexpectedly. ExitCode=3.\"\n");
  EXPECT_EQ(name, "app-" + stamp.substr(0, 10) + ".log");
}

TEST_F(FailureLog, AMissingHostGivesOneLaunchFailureRecord) {
  ::unlink((app + "/ORVA.Host").c_str());
  const ChildResult run = Launch();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, "");
  const auto [name, content] = OnlyLogFile();
  const auto record = ParseRecord(content);
  ASSERT_TRUE(record) << content;
  EXPECT_EQ(Unescape(record->escapedMessage),
            "ORVA.Host could not be launched. Error=Ombrelux.Launcher.ProcessStartError: An error occurred trying "
            "to start process '" + app + "/ORVA.Host' with working directory '" + scratch.Path() +
                "'. No such file or directory");
}

TEST_F(FailureLog, ASuccessfulRunCreatesNothing) {
  environment["TEST_HOST_EXIT"] = "0";
  const ChildResult run = Launch();
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(Exists(home + "/.config/ORVA"));
  EXPECT_FALSE(Exists(scratch / "ORVA"));
}

TEST_F(FailureLog, TheFileNameFollowsTheLocalesCalendarButTheTimeStampDoesNot) {
  environment["LC_ALL"] = "th_TH.UTF-8";  // ICU lists the Buddhist calendar first for Thai
  environment["TEST_HOST_EXIT"] = "2";
  EXPECT_EQ(Launch().exitStatus, 2);
  const auto [name, content] = OnlyLogFile();
  ASSERT_GE(content.size(), 33u) << name;
  const int year = std::stoi(content.substr(0, 4));
  EXPECT_EQ(name, "app-" + std::to_string(year + 543) + content.substr(4, 6) + ".log");
  EXPECT_EQ(content.substr(33), std::string(kMiddle) + "ORVA.Host exited unexpectedly. ExitCode=2.\"\n");
}

TEST_F(FailureLog, TheTimeStampCarriesTheZonesOffset) {
  environment["TZ"] = "Asia/Kolkata";  // +05:30 all year
  environment["TEST_HOST_EXIT"] = "9";
  EXPECT_EQ(Launch().exitStatus, 9);
  const auto [name, content] = OnlyLogFile();
  ASSERT_GE(content.size(), 33u) << name;
  EXPECT_EQ(content.substr(27, 6), "+05:30");
  EXPECT_EQ(name, "app-" + content.substr(0, 10) + ".log");  // the local date
}

TEST_F(FailureLog, FailuresOfTheLogLeaveTheExitCodeAndPrintNothing) {
  environment["TEST_HOST_EXIT"] = "4";
  {
    // A read-only configuration directory, as an ordinary user.
    ::chmod((home + "/.config").c_str(), 0555);
    const ChildResult run = Launch(testing::BecomeUnprivileged);
    if (::geteuid() == 0) {
      EXPECT_EQ(run.exitStatus, 4);
      EXPECT_EQ(run.output, "");
      EXPECT_FALSE(Exists(home + "/.config/ORVA"));
      EXPECT_FALSE(Exists(scratch / "ORVA"));
    }
    ::chmod((home + "/.config").c_str(), 0777);
  }
  {
    // A file-size limit that the record would pass.
    const ChildResult first = Launch();
    ASSERT_EQ(first.exitStatus, 4);
    const auto [name, before] = OnlyLogFile();
    const rlim_t size = before.size();
    const ChildResult run = Launch([size] {
      const rlimit limit{size, size};
      return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(OnlyLogFile().second, before);
  }
}

// Many launchers whose hosts fail at the same moment, with no log folder
// yet: every record arrives whole, on its own line.
TEST_F(FailureLog, ManyLaunchersAtOnceLoseNoRecord) {
  constexpr int kLaunchers = 200;
  int barrier[2];
  ASSERT_EQ(::pipe(barrier), 0);
  environment["TEST_HOST_WAIT_FD"] = std::to_string(barrier[0]);
  std::vector<pid_t> launchers;
  std::map<std::string, int> expected;
  for (int i = 0; i < kLaunchers; ++i) {
    const int code = 1 + i % 255;
    ++expected["ORVA.Host exited unexpectedly. ExitCode=" + std::to_string(code) + "."];
    environment["TEST_HOST_EXIT"] = std::to_string(code);
    std::vector<std::string> entries = EnvironmentEntries();
    const std::vector<char*> envp = NullTerminated(entries);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(barrier[1]);
      ExecLauncher(envp);
    }
    launchers.push_back(pid);
  }
  ::close(barrier[0]);
  ::close(barrier[1]);  // every host ends now
  for (int i = 0; i < kLaunchers; ++i) {
    int status = 0;
    ::waitpid(launchers[static_cast<std::size_t>(i)], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1 + i % 255);
  }
  std::map<std::string, int> found;
  for (const std::string& line : SplitRecords(OnlyLogFile().second)) {
    const auto record = ParseRecord(line);
    EXPECT_TRUE(record) << line;
    if (record) ++found[record->escapedMessage];
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace ombrelux::launcher

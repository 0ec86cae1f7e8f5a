// The failure log as the real launcher writes it: a copy of the launcher
// beside a test host, with HOME, XDG_CONFIG_HOME, TZ and the locale set by
// each test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <time.h>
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
using testing::WriteFile;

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

  // The day's file names that a launch started now can use (two around
  // midnight), in UTC and the Gregorian calendar.
  static std::vector<std::string> TodaysFileNames() {
    std::vector<std::string> names;
    for (const time_t at : {::time(nullptr), ::time(nullptr) + 30}) {
      tm day{};
      char date[16];
      ::gmtime_r(&at, &day);
      ::strftime(date, sizeof date, "%F", &day);
      const std::string name = "app-" + std::string(date) + ".log";
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
  }

  // A launcher that would wait is ended by an alarm, so the test fails
  // rather than hangs.
  static bool EndsWithinTenSeconds() {
    ::alarm(10);
    return true;
  }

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

// Nothing at the file's place can hold the launcher: a FIFO without a
// reader, and one whose reader takes nothing more, lose the record at once.
TEST_F(FailureLog, APipeAtTheFilesPlaceNeverHoldsTheLauncher) {
  environment["TEST_HOST_EXIT"] = "3";
  ASSERT_EQ(::mkdir((configuration + "/ORVA").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((configuration + "/ORVA/logs").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(LogDirectory().c_str(), 0755), 0);
  const std::vector<std::string> names = TodaysFileNames();
  for (const std::string& name : names) ASSERT_EQ(::mkfifo((LogDirectory() + "/" + name).c_str(), 0666), 0);

  const ChildResult withoutReader = Launch(EndsWithinTenSeconds);
  EXPECT_EQ(withoutReader.exitStatus, 3);
  EXPECT_EQ(withoutReader.output, "");

  const std::string fifo = LogDirectory() + "/" + names.back();
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  const std::string block(4096, 'x');
  std::size_t filled = 0;
  for (ssize_t n; (n = ::write(writer, block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(n);
  const ChildResult full = Launch(EndsWithinTenSeconds);
  EXPECT_EQ(full.exitStatus, 3);
  EXPECT_EQ(full.output, "");
  std::size_t drained = 0;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) drained += static_cast<std::size_t>(n);
  EXPECT_EQ(drained, filled);  // nothing of the record went in
  ::close(reader);
  ::close(writer);
}

// Where there is no configuration folder the log goes below the working
// directory: here a sticky folder open to everyone, run as root, in which
// another user (uid 65534) may have prepared the log's folders.
class FailureLogInASharedFolder : public FailureLog {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
    ::chmod(scratch.Path().c_str(), 01777);
    ::rmdir(configuration.c_str());
    configuration = scratch.Path();
    environment["TEST_HOST_EXIT"] = "5";
  }

  // ORVA, logs and app, owned by `owner`.
  void MakeLevels(uid_t owner) const {
    for (const std::string& level : {scratch / "ORVA", scratch / "ORVA/logs", LogDirectory()}) {
      ASSERT_EQ(::mkdir(level.c_str(), 0755), 0) << level;
      ASSERT_EQ(::lchown(level.c_str(), owner, owner), 0) << level;
    }
  }

  // A link owned by `owner` to `target` at each of today's file names.
  void LinkTheFilesPlace(const std::string& target, uid_t owner) const {
    for (const std::string& name : TodaysFileNames()) {
      const std::string at = LogDirectory() + "/" + name;
      ::unlink(at.c_str());
      ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
      ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0) << at;
    }
  }

  void ExpectTheExitCodeAndSilence(const char* what) const {
    const ChildResult run = Launch(EndsWithinTenSeconds);
    EXPECT_EQ(run.exitStatus, 5) << what;
    EXPECT_EQ(run.output, "") << what;
  }
};

TEST_F(FailureLogInASharedFolder, AnotherUsersLinkAtTheFilesPlaceDirectsNothing) {
  const std::string secret = scratch / "secret";
  WriteFile(secret, "root only\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((scratch / "etc").c_str(), 0755), 0);
  const std::string planted = scratch / "etc/nologin";
  MakeLevels(testing::kUnprivilegedId);

  LinkTheFilesPlace(secret, testing::kUnprivilegedId);
  ExpectTheExitCodeAndSilence("a link to a root-only file");
  EXPECT_EQ(ReadFile(secret), "root only\n");

  LinkTheFilesPlace(planted, testing::kUnprivilegedId);
  ExpectTheExitCodeAndSilence("a link to a path that does not exist");
  EXPECT_FALSE(Exists(planted));
}

TEST_F(FailureLogInASharedFolder, AnotherUsersFoldersReceiveNoRecord) {
  MakeLevels(testing::kUnprivilegedId);
  ExpectTheExitCodeAndSilence("another user's ORVA tree");
  EXPECT_EQ(FolderEntries(LogDirectory()), std::vector<std::string>{});
}

TEST_F(FailureLogInASharedFolder, TheUsersOwnLinksAreFollowed) {
  // ORVA is root's link to root's folder: logs and app are created there.
  const std::string mine = scratch / "mine";
  ASSERT_EQ(::mkdir(mine.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(mine.c_str(), (scratch / "ORVA").c_str()), 0);
  ExpectTheExitCodeAndSilence("root's link at ORVA");
  const auto [name, content] = OnlyLogFile();
  EXPECT_TRUE(ParseRecord(content)) << name << ": " << content;
  EXPECT_TRUE(Exists(mine + "/logs/app/" + name));

  // Root's link at the file's place, to a file not there yet: it is created.
  ::unlink((mine + "/logs/app/" + name).c_str());
  LinkTheFilesPlace(mine + "/kept.log", 0);
  ExpectTheExitCodeAndSilence("root's link at the file's place");
  EXPECT_TRUE(ParseRecord(ReadFile(mine + "/kept.log"))) << ReadFile(mine + "/kept.log");
}

}  // namespace
}  // namespace ombrelux::launcher

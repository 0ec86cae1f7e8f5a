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
#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/LogTestSupport.h"
#include "support/NameExchange.h"
#include "support/Sanitizers.h"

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

  // A launcher that would wait for ever is ended by an alarm, so the test
  // fails rather than hangs.
  static bool EndsIfItHangs() {
    ::alarm(static_cast<unsigned>(testing::kHangLimit.count()));
    return true;
  }

  // The one log file's name and content.
  std::pair<std::string, std::string> OnlyLogFile() const {
    const std::vector<std::string> names = FolderEntries(LogDirectory());
    if (names.size() != 1) return {"(" + std::to_string(names.size()) + " files)", ""};
    return {names[0], ReadFile(LogDirectory() + "/" + names[0])};
  }

  // A folder at `path` (mode 0755) that belongs to `owner`.
  static void MakeFolder(const std::string& path, uid_t owner) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
  }

  // ORVA, logs and app below the configuration folder, owned by `owner`.
  void MakeLevels(uid_t owner) const {
    for (const std::string& level : {configuration + "/ORVA", configuration + "/ORVA/logs", LogDirectory()}) {
      MakeFolder(level, owner);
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

  // The records in all files of `folder`.
  static int CountRecords(const std::string& folder) {
    int records = 0;
    for (const std::string& name : FolderEntries(folder)) {
      for (const std::string& line : SplitRecords(ReadFile(folder + "/" + name))) records += ParseRecord(line) ? 1 : 0;
    }
    return records;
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

  const ChildResult withoutReader = Launch(EndsIfItHangs);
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
  const ChildResult full = Launch(EndsIfItHangs);
  EXPECT_EQ(full.exitStatus, 3);
  EXPECT_EQ(full.output, "");
  std::size_t drained = 0;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) drained += static_cast<std::size_t>(n);
  EXPECT_EQ(drained, filled);  // nothing of the record went in
  ::close(reader);
  ::close(writer);
}

// A link at the file's place that passes through /proc leads where the
// kernel says, not where its text seems to: here to the launcher's own
// standard error, which the test reads.
TEST_F(FailureLog, ALinkThroughProcAtTheFilesPlaceLeadsWhereTheKernelSays) {
  environment["TEST_HOST_EXIT"] = "3";
  MakeLevels(::geteuid());
  for (const char* target : {"/dev/stderr", "/dev/fd/2", "/proc/self/fd/2"}) {
    LinkTheFilesPlace(target, ::geteuid());
    const ChildResult run = Launch(EndsIfItHangs);
    EXPECT_EQ(run.exitStatus, 3) << target;
    const auto record = ParseRecord(run.output);
    ASSERT_TRUE(record) << target << ": [" << run.output << "]";
    EXPECT_EQ(Unescape(record->escapedMessage), "ORVA.Host exited unexpectedly. ExitCode=3.") << target;
  }
}

// The size a file system reports for a link (a network or user-space file
// system may report any) decides nothing: the user's own link as the
// configuration folder, or as `logs`, still leads to its target.
TEST_F(FailureLog, TheSizeReportedForALinkDecidesNothing) {
  environment["TEST_HOST_EXIT"] = "3";
  environment["LD_PRELOAD"] = std::string(TEST_SUPPORT_DIR) + "/link_size_misreported.so";
  // The sanitizers' runtime wants to be loaded first; here it comes second.
  if (testing::kSanitized) environment["ASAN_OPTIONS"] = "verify_asan_link_order=0";
  const std::string real = scratch / "real";
  const std::string logs = scratch / "logs";
  ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(logs.c_str(), 0755), 0);
  ASSERT_EQ(::symlink("real", (scratch / "cfg").c_str()), 0);
  ASSERT_EQ(::mkdir((configuration + "/ORVA").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(logs.c_str(), (configuration + "/ORVA/logs").c_str()), 0);
  struct Case {
    const char* what;
    std::string configurationFolder;
    std::string logDirectory;  // where the link leads the records
  } cases[] = {
      {"the configuration folder a link", scratch / "cfg", real + "/ORVA/logs/app"},
      {"logs a link", configuration, logs + "/app"},
  };
  for (const Case& c : cases) {
    environment["XDG_CONFIG_HOME"] = c.configurationFolder;
    int runs = 0;
    for (const char* size : {"0", "2", "1099511627776", "9223372036854775807"}) {
      environment["TEST_LINK_SIZE"] = size;
      const ChildResult run = Launch(EndsIfItHangs);
      EXPECT_EQ(run.exitStatus, 3) << c.what << ", size " << size;
      EXPECT_EQ(run.output, "") << c.what << ", size " << size;
      EXPECT_EQ(CountRecords(c.logDirectory), ++runs) << c.what << ", size " << size;
    }
  }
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


  // Runs the launcher kExchangeRuns times from the folder `workingDirectory`
  // (a descriptor) while another user keeps exchanging the names `first` and
  // `second` in `folder`; gives the runs that did not end with the host's
  // code in silence.
  int RunsGoneWrongWhileExchanging(const std::string& folder, const char* first, const char* second,
                                   int workingDirectory) const {
    int wrongRuns = 0;
    testing::NameExchange exchange(folder, first, second);
    for (int run = 0; run < kExchangeRuns; ++run) {
      const ChildResult result =
          Launch([workingDirectory] { return ::fchdir(workingDirectory) == 0 && EndsIfItHangs(); });
      if (result.exitStatus != 5 || !result.output.empty()) ++wrongRuns;
    }
    EXPECT_TRUE(exchange.Stop()) << "the names were not exchanged throughout";
    return wrongRuns;
  }

  // The sanitized launcher starts slowly, so it runs fewer.
  static constexpr int kExchangeRuns = testing::kSanitized ? 20 : 100;

  void ExpectTheExitCodeAndSilence(const char* what) const {
    const ChildResult run = Launch(EndsIfItHangs);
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

// The fall-back's folder is the launcher's working directory itself, not
// the name it had: another user who keeps exchanging it with their link to
// a folder of root's, in a folder of theirs, gets no record into root's.
TEST_F(FailureLogInASharedFolder, TheWorkingDirectoryIsTheFolderNotItsName) {
  // Against a launcher that goes by the name, about half the runs land in
  // root's folder.
  const std::string theirs = scratch / "theirs";
  const std::string roots = scratch / "roots";
  ASSERT_EQ(::mkdir(theirs.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 01777), 0);
  ASSERT_EQ(::lchown(theirs.c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
  ASSERT_EQ(::mkdir((theirs + "/work").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(roots.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(roots.c_str(), (theirs + "/workl").c_str()), 0);
  ASSERT_EQ(::lchown((theirs + "/workl").c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
  const int work = ::open((theirs + "/work").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(work, 0);

  EXPECT_EQ(RunsGoneWrongWhileExchanging(theirs, "work", "workl", work), 0);
  EXPECT_EQ(FolderEntries(roots), std::vector<std::string>{});
  EXPECT_EQ(CountRecords("/proc/self/fd/" + std::to_string(work) + "/ORVA/logs/app"), kExchangeRuns);
  ::close(work);
}

// A relative HOME climbs from the working directory by its real parents,
// not by the names above it: another user who keeps exchanging root's
// parent folder with a folder of theirs, in a folder of theirs, gets no
// record and no folder of root's.
TEST_F(FailureLogInASharedFolder, ARelativeHomeClimbsToTheRealParent) {
  const uid_t other = testing::kUnprivilegedId;
  const std::string theirs = scratch / "theirs";
  for (const std::string& folder : {theirs, theirs + "/evil", theirs + "/evil/h", theirs + "/evil/h/.config"}) {
    MakeFolder(folder, other);
  }
  for (const std::string& folder : {theirs + "/a", theirs + "/a/work", theirs + "/a/h", theirs + "/a/h/.config"}) {
    MakeFolder(folder, 0);
  }
  const int roots = ::open((theirs + "/a").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int evil = ::open((theirs + "/evil").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int work = ::open((theirs + "/a/work").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_TRUE(roots >= 0 && evil >= 0 && work >= 0);
  environment["HOME"] = "../h";

  EXPECT_EQ(RunsGoneWrongWhileExchanging(theirs, "a", "evil", work), 0);
  const auto in = [](int folder, const char* path) { return "/proc/self/fd/" + std::to_string(folder) + path; };
  EXPECT_EQ(FolderEntries(in(evil, "/h/.config")), std::vector<std::string>{});
  EXPECT_EQ(CountRecords(in(roots, "/h/.config/ORVA/logs/app")), kExchangeRuns);
  for (const int folder : {roots, evil, work}) ::close(folder);
}

// The levels are checked wherever they lie, also at or above the working
// directory: root working inside another user's levels, with a HOME that
// climbs to their configuration folder, writes nothing into them.
TEST_F(FailureLogInASharedFolder, TheLevelsAboveTheWorkingDirectoryAreStillChecked) {
  const uid_t other = testing::kUnprivilegedId;
  struct Case {
    const char* home;          // relative to the working directory
    std::vector<std::string> levels;  // theirs; the last is the working directory
  } cases[] = {
      {"../../../..", {"ORVA", "ORVA/logs", "ORVA/logs/app"}},
      {"../../..", {"ORVA", "ORVA/logs"}},
      {"../..", {"ORVA"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string theirHome = scratch / ("their-home-" + std::to_string(++number));
    MakeFolder(theirHome, other);
    MakeFolder(theirHome + "/.config", other);
    std::string inside;
    for (const std::string& level : c.levels) {
      inside = theirHome + "/.config/" + level;
      MakeFolder(inside, other);
    }
    environment["HOME"] = c.home;
    const ChildResult run = Launch([&inside] { return ::chdir(inside.c_str()) == 0 && EndsIfItHangs(); });
    EXPECT_EQ(run.exitStatus, 5) << inside;
    EXPECT_EQ(run.output, "") << inside;
    EXPECT_EQ(FolderEntries(inside), std::vector<std::string>{}) << inside;
  }
}

// The configuration folder is reached only through the user's or root's
// links. Another user's link as .config, in a home open to everyone or in
// their own home that root runs with, is not followed: the record is lost,
// with no second place tried.
TEST_F(FailureLogInASharedFolder, AnotherUsersLinkAsTheConfigurationFolderIsNotFollowed) {
  const std::string roots = scratch / "roots";
  const std::string theirHome = scratch / "their-home";
  ASSERT_EQ(::mkdir(roots.c_str(), 0755), 0);
  MakeFolder(theirHome, testing::kUnprivilegedId);
  for (const std::string& homeFolder : {scratch.Path(), theirHome}) {
    const std::string link = homeFolder + "/.config";
    ASSERT_EQ(::symlink(roots.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
    environment["HOME"] = homeFolder;
    ExpectTheExitCodeAndSilence(homeFolder.c_str());
    EXPECT_EQ(FolderEntries(roots), std::vector<std::string>{}) << homeFolder;
    EXPECT_FALSE(Exists(scratch / "ORVA")) << homeFolder;
    ::unlink(link.c_str());
  }
}

// A user's own links on the way to the configuration folder are followed:
// root's, and another user's own when the launcher runs as that user.
TEST_F(FailureLogInASharedFolder, TheUsersOwnLinksToTheConfigurationFolderAreFollowed) {
  const uid_t other = testing::kUnprivilegedId;
  struct Case {
    const char* what;
    uid_t user;
    std::string folder;  // where the link leads
    std::string link;
    std::string configuration;
  } cases[] = {
      {"root's link as the configuration folder", 0, scratch / "roots", scratch / "roots-link",
       scratch / "roots-link"},
      {"root's link on the way to it", 0, scratch / "roots-way", scratch / "way-link", scratch / "way-link/cfg"},
      {"another user's link, run as that user", other, scratch / "theirs", scratch / "their-link",
       scratch / "their-link"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::mkdir(c.folder.c_str(), 0755), 0) << c.what;
    ASSERT_EQ(::mkdir((c.folder + "/cfg").c_str(), 0755), 0) << c.what;
    ASSERT_EQ(::symlink(c.folder.c_str(), c.link.c_str()), 0) << c.what;
    for (const std::string& path : {c.folder, c.folder + "/cfg", c.link}) {
      ASSERT_EQ(::lchown(path.c_str(), c.user, c.user), 0) << path;
    }
    environment["XDG_CONFIG_HOME"] = c.configuration;
    const ChildResult run =
        Launch([&c] { return (c.user == 0 || testing::BecomeUnprivileged()) && EndsIfItHangs(); });
    EXPECT_EQ(run.exitStatus, 5) << c.what;
    EXPECT_EQ(run.output, "") << c.what;
    configuration = c.configuration;
    const auto [name, content] = OnlyLogFile();
    EXPECT_TRUE(ParseRecord(content)) << c.what << ": " << name << ": " << content;
  }
}

// Links in another user's process's /proc folder are theirs: root's link to
// one of them at the file's place leads nowhere, even to root's own file
// that the process holds open.
TEST_F(FailureLogInASharedFolder, AnotherUsersProcessesLinksAreNotFollowed) {
  const std::string secret = scratch / "secret";
  WriteFile(secret, "root only\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const int file = ::open(secret.c_str(), O_WRONLY | O_APPEND);
    if (file < 0 || ::dup2(file, 1) != 1 || !testing::BecomeUnprivileged()) ::_exit(125);
    ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string held = "/proc/" + std::to_string(holder) + "/fd/1";
  // The link is the other user's once the holder runs sleep.
  struct stat status {};
  testing::WaitUntil([&] { return ::lstat(held.c_str(), &status) == 0 && status.st_uid == testing::kUnprivilegedId; });
  ASSERT_EQ(status.st_uid, testing::kUnprivilegedId) << held;
  MakeLevels(0);
  LinkTheFilesPlace(held, 0);
  ExpectTheExitCodeAndSilence("root's link to another user's descriptor");
  EXPECT_EQ(ReadFile(secret), "root only\n");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

}  // namespace
}  // namespace ombrelux::launcher

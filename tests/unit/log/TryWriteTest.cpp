/*
 * Tests for LauncherLog's TryWrite and its report helpers. Each record is appended to a per-day
 * file under XDG_CONFIG_HOME/ORVA/logs/app and read back with the logtest parsers. Cases where the
 * write must fail run in a child through RunCaptured. That shows the caller keeps running,
 * returning its own exit status, and prints nothing. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder, forces the C locale and sets the umask to 022, restoring the old umask
 * afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"
#include "support/LogTestSupport.h"
#include "support/Sanitizers.h"
#include "launcher/Errors.h"
#include "launcher/log/AbsorbLogErrors.h"
#include "launcher/log/calendar/FileNameDate.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {
namespace {

using logtest::ParseRecord;
using logtest::ReadOnlyLogFile;
using logtest::SplitRecords;
using logtest::Unescape;
using testing::ChildResult;
using testing::Exists;
using testing::FolderEntries;
using testing::ReadFile;
using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::WriteFile;

TEST(AbsorbLogErrors, AbsorbsTheFourKindsWithEverySubKindAndPassesTheRest) {
  // Throws the given error inside AbsorbLogErrors and reports whether nothing escaped.
  auto absorbed = [](auto error) {
    try {
      AbsorbLogErrors([&] { throw error; });
      return true;
    } catch (...) {
      return false;
    }
  };
  EXPECT_TRUE(absorbed(InputOutputError("")));
  EXPECT_TRUE(absorbed(MissingFileError("")));
  EXPECT_TRUE(absorbed(MissingDirectoryError("")));
  EXPECT_TRUE(absorbed(PathTooLongError("")));
  EXPECT_TRUE(absorbed(AccessDeniedError("")));
  EXPECT_TRUE(absorbed(UnsupportedOperationError("")));
  EXPECT_TRUE(absorbed(InvalidArgumentError("")));
  EXPECT_TRUE(absorbed(ArgumentOutOfRangeError("")));
  // These three must pass through: a launch failure, exhausted memory and an exception of no
  // listed kind.
  EXPECT_FALSE(absorbed(ProcessStartError("", 2)));
  EXPECT_FALSE(absorbed(std::bad_alloc()));
  EXPECT_FALSE(absorbed(std::runtime_error("")));
}

// Runs `body` in a child with its output captured, as an unprivileged user
// when asked.
ChildResult RunCaptured(const std::function<int()>& body, bool unprivileged = false) {
  if (!unprivileged) return testing::RunCaptured(body);
  return testing::RunCaptured([&] {
    const int status = testing::RunUnprivileged(body);
    // Keeps a signal death apart from the 7 that the bodies return on success.
    return status < 0 ? 99 : status;  // 99: the unprivileged child ended by a signal
  });
}

class TryWrite : public ::testing::Test {
 protected:
  // Runs after the members are set up. The 0777 mode lets the unprivileged children create the
  // ORVA folders beneath config.
  TryWrite() { ::mkdir(config.c_str(), 0777); }
  ~TryWrite() override { ::umask(oldMask); }

  // The day's file as TryWrite would name it now.
  std::string TodaysFile() const { return LauncherLog::GetLogFilePath(logDirectory, TakeRecordInstant()); }

  // The messages of the records in the day's file; fails on a broken record.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const std::string& line : SplitRecords(ReadOnlyLogFile(logDirectory))) {
      const auto record = ParseRecord(line);
      EXPECT_TRUE(record) << "not a whole record: " << line;
      if (record) messages.push_back(Unescape(record->escapedMessage).value_or("(cannot be read back)"));
    }
    return messages;
  }

  void RemoveLogFolders() const {
    // The recursive chmod comes first so that folders an earlier case made read-only can still be
    // removed.
    EXPECT_EQ(std::system(("chmod -R u+rwx " + config + " && rm -rf " + config + "/ORVA").c_str()), 0);
  }

  // A regular file's content, or a mark for anything else.
  static std::string FileContent(const std::string& path) {
    struct stat status {};
    // lstat does not follow a link, so a link at the file's place is reported as "(link)" rather
    // than as its target.
    if (::lstat(path.c_str(), &status) != 0) return "(missing)";
    if (S_ISREG(status.st_mode)) return ReadFile(path);
    return S_ISLNK(status.st_mode) ? "(link)" : "(other)";
  }

  // Members are set up in declaration order, so scratch exists before config and logDirectory are
  // derived from it.
  TempDirectory scratch{0777};  // the unprivileged cases work in it too
  std::string config = scratch / "cfg";
  std::string logDirectory = config + "/ORVA/logs/app";
  ScopedEnvironment xdg{"XDG_CONFIG_HOME", config};
  ScopedEnvironment locale{"LC_ALL", "C"};
  // Set last, so every test starts under 022, and the destructor puts back the mask seen before.
  mode_t oldMask = ::umask(022);
};

TEST_F(TryWrite, FirstRecordCreatesTheFolderAndTheFileWithExactlyThatRecord) {
  ::umask(027);
  LauncherLog::TryWrite("first \"record\"\n");
  const std::vector<std::string> names = FolderEntries(logDirectory);
  ASSERT_EQ(names.size(), 1u);
  const std::string content = ReadFile(logDirectory + "/" + names[0]);
  struct stat status {};
  ::stat((logDirectory + "/" + names[0]).c_str(), &status);
  // 0640 is what umask 027 leaves of the requested permissions, so this shows the umask was
  // honoured when the file was created.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  const auto record = ParseRecord(content);
  ASSERT_TRUE(record) << content;
  EXPECT_EQ(Unescape(record->escapedMessage), "first \"record\"\n");
  EXPECT_TRUE(logtest::HasTimeStampShape(record->timeStamp)) << record->timeStamp;
  // In the POSIX locale the file is named after the time stamp's date.
  EXPECT_EQ(names[0], "app-" + record->timeStamp.substr(0, 10) + ".log");
}

TEST_F(TryWrite, AppendsRightAfterWhateverTheFileEndsWith) {
  // The name is taken before the write. If the date has changed by the time it is taken again, the
  // record went to another file and the test is skipped.
  const std::string path = TodaysFile();
  LauncherLog::CreateLogDirectory(logDirectory);
  // No trailing newline, so the new record must begin right at byte 7 and nothing may be inserted
  // before it.
  WriteFile(path, "partial");
  LauncherLog::TryWrite("next");
  const std::string content = ReadFile(path);
  if (path != TodaysFile()) GTEST_SKIP() << "the day changed during the test";
  ASSERT_EQ(content.substr(0, 7), "partial");
  const auto record = ParseRecord(content.substr(7));
  ASSERT_TRUE(record) << content;
  EXPECT_EQ(record->escapedMessage, "next");
}

TEST_F(TryWrite, ReportsCarryTheirExactMessages) {
  LauncherLog::TryWriteUnexpectedExit(3);
  LauncherLog::TryWriteUnexpectedExit(143);
  LauncherLog::TryWriteLaunchFailure(ProcessStartError("An error occurred.\nSecond \"line\"", 2));
  LauncherLog::TryWriteLaunchFailure(MissingFileError("gone"));
  LauncherLog::TryWriteLaunchFailure(AccessDeniedError(""));
  LauncherLog::TryWriteLaunchFailure(std::bad_alloc());
  LauncherLog::TryWriteLaunchFailure(std::runtime_error("odd"));
  // Each launch failure names the error's qualified type. std::bad_alloc and an unknown exception
  // map to fixed names, and bad_alloc also to a fixed text. Embedded newlines and quotes come back
  // intact once unescaped.
  const std::vector<std::string> expected = {
      "ORVA.Host exited unexpectedly. ExitCode=3.",
      "ORVA.Host exited unexpectedly. ExitCode=143.",
      "ORVA.Host could not be launched. Error=Ombrelux.Launcher.ProcessStartError: An error occurred.\nSecond "
      "\"line\"",
      "ORVA.Host could not be launched. Error=Ombrelux.Launcher.MissingFileError: gone",
      "ORVA.Host could not be launched. Error=Ombrelux.Launcher.AccessDeniedError: ",
      std::string("ORVA.Host could not be launched. Error=") + kOutOfMemoryErrorName + ": " + kOutOfMemoryErrorText,
      std::string("ORVA.Host could not be launched. Error=") + kUnexpectedErrorName + ": odd",
  };
  EXPECT_EQ(Messages(), expected);
}

TEST_F(TryWrite, MessagesOfEveryKindStayOneLineAndReadBack) {
  std::string controls;
  // Every byte from 0x00 to 0x1F, then 0x7F, a quote and a backslash: all the characters an escape
  // has to handle.
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  controls += "\x7F\"\\";
  std::string longMessage;
  // 10,000 repeats of a 10-byte piece, about 100,000 bytes, each piece with a newline, quotes and
  // a backslash.
  for (int i = 0; i < 10'000; ++i) longMessage += "line\n\"q\"\\ ";
  // "a\\nb" holds a real backslash that must not read back as a newline, and "tail\\" ends in a
  // lone backslash.
  const std::vector<std::string> messages = {controls, "", "a\\nb", "tail\\", longMessage,
                                             "caf\xC3\xA9 \xF0\x9F\x98\x80"};
  for (const std::string& message : messages) LauncherLog::TryWrite(message);
  // This message is not well-formed UTF-8. It reads back in the exact replaced form given last in
  // the expected list, not as written.
  LauncherLog::TryWrite("bad \xED\xA0\x80 \xC3");
  std::vector<std::string> expected = messages;
  expected.push_back("bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD");
  EXPECT_EQ(Messages(), expected);
}

TEST_F(TryWrite, FollowsALinkAtTheFilesPlace) {
  const std::string path = TodaysFile();
  LauncherLog::CreateLogDirectory(logDirectory);
  ::symlink((scratch / "target.log").c_str(), path.c_str());  // missing target: created
  LauncherLog::TryWrite("through the link");
  if (path != TodaysFile()) GTEST_SKIP() << "the day changed during the test";
  const auto record = ParseRecord(ReadFile(scratch / "target.log"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->escapedMessage, "through the link");
}

// Each case loses at most its own record, prints nothing, and leaves the
// caller running; a later record in a repaired place is whole.
TEST_F(TryWrite, FileSystemFailuresLoseTheRecordQuietly) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> arrange;
    bool unprivileged;
    // True only where the record should reach the file; every other case must leave the file's
    // place as it was.
    bool written = false;
  } cases[] = {
      {"nothing in the way, as an ordinary user: the control case", [](const std::string&) {}, true, true},
      {"a folder at the file's place", [](const std::string& path) { ::mkdir(path.c_str(), 0777); }, false},
      {"a link to a folder at the file's place",
       [&](const std::string& path) {
         ::mkdir((scratch / "folder").c_str(), 0777);
         ::symlink((scratch / "folder").c_str(), path.c_str());
       },
       false},
      {"a dangling link into a missing folder",
       [&](const std::string& path) { ::symlink((scratch / "no/such.log").c_str(), path.c_str()); }, false},
      {"a file that cannot be written",
       [](const std::string& path) {
         // The read-only file and the read-only folders need the unprivileged run, since root
         // could write to them anyway.
         WriteFile(path, "");
         ::chmod(path.c_str(), 0444);
       },
       true},
      {"a log folder that cannot be written", [&](const std::string&) { ::chmod(logDirectory.c_str(), 0555); },
       true},
      {"a read-only configuration directory",
       [&](const std::string&) {
         RemoveLogFolders();
         ::chmod(config.c_str(), 0555);
       },
       true},
      {"a file where a folder should be",
       [&](const std::string&) {
         RemoveLogFolders();
         WriteFile(config + "/ORVA", "not a folder");
       },
       false},
  };
  for (const Case& c : cases) {
    ::chmod(config.c_str(), 0777);
    RemoveLogFolders();
    // Under the fixture's 022 umask the new folders would not be writable by the unprivileged
    // child, so each level is opened to 0777.
    LauncherLog::CreateLogDirectory(logDirectory);
    ::chmod((config + "/ORVA").c_str(), 0777);
    ::chmod((config + "/ORVA/logs").c_str(), 0777);
    ::chmod(logDirectory.c_str(), 0777);
    const std::string path = TodaysFile();
    c.arrange(path);
    // Snapshot of the file's place, compared after a lost write to show nothing was changed or
    // half-written.
    const std::string before = FileContent(path);
    const ChildResult result = RunCaptured(
        [] {
          LauncherLog::TryWrite("lost");  // the name of the message in the cases where it is lost
          return 7;
        },
        c.unprivileged);
    // Exit status 7 shows the caller went on after the failure, and the empty output shows nothing
    // was printed.
    EXPECT_EQ(result.exitStatus, 7) << c.what;
    EXPECT_EQ(result.output, "") << c.what;
    if (c.written) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"lost"}) << c.what;
    } else {
      EXPECT_EQ(FileContent(path), before) << c.what;
    }
    // In every case, including the dangling link, no folder may be created along a link's missing
    // target.
    EXPECT_FALSE(Exists(scratch / "no")) << c.what;
  }
}

TEST_F(TryWrite, AFileSizeLimitLosesTheRecordWithoutEndingTheProcess) {
  const std::string path = TodaysFile();
  LauncherLog::CreateLogDirectory(logDirectory);
  // Ten bytes against a limit of ten, so any append goes over it.
  WriteFile(path, "0123456789");
  // Runs once with SIGXFSZ at its default action, which would end the process, and once with it
  // already ignored.
  for (const bool ignoredBefore : {false, true}) {
    const ChildResult result = RunCaptured([&] {
      if (ignoredBefore) ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{10, 10};
      // 90 tells a failed setup apart from a failed check, which returns 91.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
      LauncherLog::TryWrite("too big");
      struct sigaction after {};
      ::sigaction(SIGXFSZ, nullptr, &after);
      // The signal's action is what it was before the append.
      return after.sa_handler == (ignoredBefore ? SIG_IGN : SIG_DFL) ? 7 : 91;
    });
    EXPECT_EQ(result.exitStatus, 7) << "ignored before: " << ignoredBefore;
    EXPECT_EQ(result.output, "");
  }
  if (path != TodaysFile()) GTEST_SKIP() << "the day changed during the test";
  // The file is unchanged, so no partial record was left behind.
  EXPECT_EQ(ReadFile(path), "0123456789");
}

TEST_F(TryWrite, AFullFileSystemLosesOnlyThatRecord) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  if (::mount("tmpfs", config.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  LauncherLog::CreateLogDirectory(logDirectory);
  {
    std::ofstream filler(config + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // 64 blocks of 4096 bytes is 256k, more than the 64k tmpfs holds, so the loop stops once the
    // stream fails on a full file system.
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  const ChildResult result = RunCaptured([] {
    LauncherLog::TryWrite("no room");
    return 7;
  });
  EXPECT_EQ(result.exitStatus, 7);
  EXPECT_EQ(result.output, "");
  const std::string lost = ReadOnlyLogFile(logDirectory);
  EXPECT_EQ(lost, "") << "no room for even a page";
  ::unlink((config + "/filler").c_str());
  // Once the filler is gone, a new write succeeds. Only its record is there, showing that the lost
  // one left nothing behind.
  LauncherLog::TryWrite("room again");
  EXPECT_EQ(Messages(), std::vector<std::string>{"room again"});
  ::umount2(config.c_str(), MNT_DETACH);
}

TEST_F(TryWrite, ExhaustedMemoryGoesOn) {
  if (testing::kSanitized) GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
  const ChildResult result = RunCaptured([] {
    // The message is 64 MiB. Escaping doubles it to 128 MiB, more than the room allowed below.
    std::string message(64 << 20, '\n');  // escaping doubles it
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    // The first field of statm is the process size in pages. The limit allows the current size
    // plus 96 MiB, so the escaped copy cannot be allocated.
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (96 << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 90;
    // std::bad_alloc is meant to reach the caller, as AbsorbLogErrors passes it on; return 1 means
    // the write somehow fit.
    try {
      LauncherLog::TryWrite(message);
    } catch (const std::bad_alloc&) {
      return 7;
    }
    return 1;
  });
  EXPECT_EQ(result.exitStatus, 7);
  EXPECT_EQ(result.output, "");
}

// Many launchers whose hosts fail at the same moment, with no log folder
// yet: every record arrives whole, on its own line, and none overwrites
// another.
TEST_F(TryWrite, ManyWritersAtOnceLoseNoRecord) {
  constexpr int kWriters = 200;
  int barrier[2];
  ASSERT_EQ(::pipe(barrier), 0);
  std::set<std::string> expected;
  std::vector<pid_t> writers;
  for (int i = 0; i < kWriters; ++i) {
    std::string message = "writer " + std::to_string(i) + " ";
    // Each piece is 19 bytes, so a message is about 1,900 bytes plus its prefix.
    for (int j = 0; j < 100; ++j) message += "\"quoted\"\\ and\nfeed ";  // larger than one pipe buffer's atomic unit
    expected.insert(message);
    const pid_t pid = ::fork();
    // In the child. It closes its copy of the write end first, so the read end reaches end of file
    // only when the parent closes its own.
    if (pid == 0) {
      ::close(barrier[1]);
      const std::string fd = std::to_string(barrier[0]);
      const std::string program = std::string(TEST_SUPPORT_DIR) + "/log_writer";
      ::execl(program.c_str(), program.c_str(), message.c_str(), fd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // All 200 writers are started before the parent closes the barrier, so they are released
    // together into a folder none has created yet.
    writers.push_back(pid);
  }
  ::close(barrier[0]);
  ::close(barrier[1]);  // all writers go
  for (pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> messages = Messages();
  // The count rules out duplicate records, and the set equality rules out lost or altered ones,
  // since every message is distinct.
  EXPECT_EQ(messages.size(), static_cast<std::size_t>(kWriters));
  EXPECT_EQ(std::set<std::string>(messages.begin(), messages.end()), expected);
}

}  // namespace
}  // namespace ombrelux::launcher

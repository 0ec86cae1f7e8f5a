#include "launcher/HostProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/HostReport.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"
#include "launcher/Errors.h"

namespace ombrelux::launcher {
namespace {

using testing::OpenDescriptors;
using testing::ReadHostReport;
using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::WriteFile;

const std::string kTestHost = TEST_SUPPORT_DIR "/test_host";

std::string StartErrorText(const std::string& path, const std::string& workingDirectory, int errorNumber) {
  return "An error occurred trying to start process '" + path + "' with working directory '" + workingDirectory +
         "'. " + strerror(errorNumber);
}

bool HasChildren() { return !(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD); }

std::set<int> CurrentMask() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  std::set<int> blocked;
  for (int number = 1; number <= 64; ++number) {
    if (sigismember(&mask, number) == 1) blocked.insert(number);
  }
  return blocked;
}

// Each test runs in a fresh working directory.
class HostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(work_.Path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  // Starts and expects the start to fail; the failure must leave nothing behind.
  std::optional<ProcessStartError> StartFailure(const HostStartInfo& startInfo) {
    std::set<int> descriptors = OpenDescriptors();
    std::set<int> mask = CurrentMask();
    std::optional<ProcessStartError> failure;
    try {
      HostProcess::Start(startInfo);
      ADD_FAILURE() << "started " << startInfo.Path;
    } catch (const ProcessStartError& error) {
      failure = error;
    }
    EXPECT_FALSE(HasChildren()) << "a child was left behind";
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor was left open";
    EXPECT_EQ(CurrentMask(), mask) << "the signal mask changed";
    return failure;
  }

  TempDirectory work_;
  char previous_[4096];
};

TEST_F(HostProcessTest, FailedStartsCarryTheErrorNumberAndText) {
  const std::string host = work_ / "ORVA.Host";
  std::string bigArgument(100000, 'x');
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> arguments;
    int errorNumber;
  } cases[] = {
      {"missing file", [] {}, {}, ENOENT},
      {"no execute permission", [&] { WriteFile(host, "#!/bin/sh\n", 0644); }, {}, EACCES},
      {"no format the system can execute", [&] { WriteFile(host, "just text\n", 0755); }, {}, ENOEXEC},
      {"missing interpreter", [&] { WriteFile(host, "#!/nonexistent/interpreter\n", 0755); }, {}, ENOENT},
      {"argument vector too large", [&] { testing::CopyFile(kTestHost, host, 0755); },
       std::vector<std::string>(200, bigArgument), E2BIG},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(host.c_str());
    c.prepare();
    std::optional<ProcessStartError> error = StartFailure(HostStartInfo{host, c.arguments});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNumber(), c.errorNumber);
    EXPECT_EQ(error->Text(), StartErrorText(host, work_.Path(), c.errorNumber));
    EXPECT_STREQ(error->FullName(), "Ombrelux.Launcher.ProcessStartError");
  }
}

TEST_F(HostProcessTest, PathThroughAFileIsNoDirectory) {
  WriteFile(work_ / "file", "", 0755);
  std::optional<ProcessStartError> error = StartFailure(HostStartInfo{work_ / "file/ORVA.Host", {}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNumber(), ENOTDIR);
  EXPECT_EQ(error->Text(), StartErrorText(work_ / "file/ORVA.Host", work_.Path(), ENOTDIR));
}

TEST_F(HostProcessTest, HostFileHeldOpenForWritingIsBusy) {
  const std::string host = work_ / "ORVA.Host";
  testing::CopyFile(kTestHost, host, 0755);
  int writer = open(host.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::optional<ProcessStartError> error = StartFailure(HostStartInfo{host, {}});
  close(writer);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNumber(), ETXTBSY);
  EXPECT_EQ(error->Text(), StartErrorText(host, work_.Path(), ETXTBSY));
}

TEST_F(HostProcessTest, DirectoryIsRefusedBeforeAnyProcessExists) {
  ASSERT_EQ(mkdir((work_ / "ORVA.Host").c_str(), 0755), 0);
  ASSERT_EQ(symlink("ORVA.Host", (work_ / "link").c_str()), 0);
  for (const std::string& path : {work_ / "ORVA.Host", work_ / "link", work_ / "link/"}) {
    std::optional<ProcessStartError> error = StartFailure(HostStartInfo{path, {}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNumber(), 0);
    EXPECT_EQ(error->Text(), "The host's path names a directory; it must name an executable file.");
  }
}

TEST_F(HostProcessTest, BareNameFailuresNameWhatWasTried) {
  const ScopedEnvironment withPath("PATH", "/nonexistent");
  std::optional<ProcessStartError> error = StartFailure(HostStartInfo{"ORVA.Host", {}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNumber(), ENOENT);
  EXPECT_EQ(error->Text(), StartErrorText("ORVA.Host", work_.Path(), ENOENT));

  // A file in the working directory is taken even without execute permission.
  WriteFile(work_ / "ORVA.Host", "#!/bin/sh\n", 0644);
  error = StartFailure(HostStartInfo{"ORVA.Host", {}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNumber(), EACCES);
  EXPECT_EQ(error->Text(), StartErrorText(work_ / "ORVA.Host", work_.Path(), EACCES));

  // So is a link that leads nowhere.
  ASSERT_EQ(unlink((work_ / "ORVA.Host").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (work_ / "ORVA.Host").c_str()), 0);
  error = StartFailure(HostStartInfo{"ORVA.Host", {}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNumber(), ENOENT);
  EXPECT_EQ(error->Text(), StartErrorText(work_ / "ORVA.Host", work_.Path(), ENOENT));
}

TEST_F(HostProcessTest, UnreadableWorkingDirectoryReplacesTheStartError) {
  std::string gone = work_ / "gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  for (const char* path : {"/nonexistent/ORVA.Host", "ORVA.Host"}) {
    try {
      HostProcess::Start(HostStartInfo{path, {}});
      ADD_FAILURE() << "started " << path;
    } catch (const MissingFileError& error) {
      EXPECT_EQ(error.Text(), "Unable to find the specified file.");
      EXPECT_STREQ(error.FullName(), "Ombrelux.Launcher.MissingFileError");
    }
  }
  EXPECT_FALSE(HasChildren());
}

TEST_F(HostProcessTest, ThousandsOfFailedStartsEachEndAtOnce) {
  const std::string host = work_ / "ORVA.Host";
  WriteFile(host, "just text\n", 0755);
  std::set<int> descriptors = OpenDescriptors();
  int failures = 0;
  for (int i = 0; i < 2000; ++i) {
    try {
      HostProcess::Start(HostStartInfo{host, {}});
    } catch (const ProcessStartError& error) {
      failures += error.ErrorNumber() == ENOEXEC;
    }
  }
  EXPECT_EQ(failures, 2000);
  EXPECT_FALSE(HasChildren());
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

void CountingHandler(int) {}

TEST_F(HostProcessTest, HostStartsWithDefaultHandlersInheritedIgnoresAndMask) {
  const std::string report = work_ / "report";
  const ScopedEnvironment withReport("TEST_HOST_REPORT", report);
  const ScopedEnvironment withExit("TEST_HOST_EXIT", "7");
  const ScopedEnvironment withPlainSignals("ASAN_OPTIONS",
                                           std::string(testing::kPlainSignals).substr(sizeof "ASAN_OPTIONS=" - 1));

  struct sigaction handler = {};
  handler.sa_handler = CountingHandler;
  ASSERT_EQ(sigaction(SIGUSR1, &handler, nullptr), 0);
  signal(SIGUSR2, SIG_IGN);
  sigset_t blocked;
  pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
  sigaddset(&blocked, SIGWINCH);
  std::set<int> blockedNumbers = CurrentMask();
  blockedNumbers.insert(SIGWINCH);
  pthread_sigmask(SIG_SETMASK, &blocked, nullptr);

  std::set<int> inheritable;
  for (int fd : OpenDescriptors()) {
    if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) inheritable.insert(fd);
  }

  const std::vector<std::string> arguments = {"", "a b", "\xff\xfe", "say \"x\""};
  HostProcess host = HostProcess::Start(HostStartInfo{kTestHost, arguments});
  // The launcher's own dispositions and mask are as they were.
  struct sigaction after;
  sigaction(SIGUSR1, nullptr, &after);
  EXPECT_EQ(after.sa_handler, CountingHandler);
  EXPECT_EQ(CurrentMask(), blockedNumbers);

  host.WaitForExit();
  EXPECT_EQ(host.ExitCode(), 7);
  host.WaitForExit();  // at once, the status is kept
  EXPECT_EQ(host.ExitCode(), 7);
  host.Close();

  signal(SIGUSR1, SIG_DFL);
  signal(SIGUSR2, SIG_DFL);
  sigdelset(&blocked, SIGWINCH);
  pthread_sigmask(SIG_SETMASK, &blocked, nullptr);

  testing::HostReport seen = ReadHostReport(report);
  ASSERT_TRUE(seen.present);
  std::vector<std::string> expectedArguments = {kTestHost};
  expectedArguments.insert(expectedArguments.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(seen.arguments, expectedArguments);
  EXPECT_TRUE(seen.handledSignals.empty());
  EXPECT_TRUE(seen.ignoredSignals.count(SIGUSR2));
  EXPECT_FALSE(seen.ignoredSignals.count(SIGUSR1));
  EXPECT_TRUE(seen.blockedSignals.count(SIGWINCH));
  EXPECT_EQ(seen.descriptors, inheritable);
  EXPECT_EQ(seen.workingDirectory, work_.Path());
  EXPECT_EQ(seen.pgid, getpgrp());
}

TEST_F(HostProcessTest, StartsWithoutTheStatusPipeWhenNoDescriptorIsLeft) {
  const std::string text = work_ / "text";
  WriteFile(text, "just text\n", 0755);
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Room below the limit for one more descriptor only: too few for a pipe.
  std::set<int> open = OpenDescriptors();
  int lowestFree = 0;
  while (open.count(lowestFree)) ++lowestFree;
  rlimit tight = {static_cast<rlim_t>(lowestFree + 1), saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  int spare[2];
  ASSERT_NE(pipe(spare), 0) << "a pipe still fits";

  std::optional<int> textExit;
  std::optional<int> hostExit;
  try {
    // The child's failure cannot be reported: it ends with its error number.
    HostProcess failing = HostProcess::Start(HostStartInfo{text, {}});
    failing.WaitForExit();
    textExit = failing.ExitCode();
    failing.Close();
    HostProcess working = HostProcess::Start(HostStartInfo{kTestHost, {}});
    working.WaitForExit();
    hostExit = working.ExitCode();
    working.Close();
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(textExit, ENOEXEC);
  EXPECT_EQ(hostExit, 0);
}

TEST_F(HostProcessTest, IgnoredChildEndStillGivesTheRealExitCode) {
  const std::string report = work_ / "report";
  const ScopedEnvironment withReport("TEST_HOST_REPORT", report);
  const ScopedEnvironment withExit("TEST_HOST_EXIT", "42");
  signal(SIGCHLD, SIG_IGN);
  HostProcess host = HostProcess::Start(HostStartInfo{kTestHost, {}});
  host.WaitForExit();
  EXPECT_EQ(host.ExitCode(), 42);
  host.Close();
  signal(SIGCHLD, SIG_DFL);
  // The host itself starts with the disposition the launcher was given.
  EXPECT_TRUE(ReadHostReport(report).ignoredSignals.count(SIGCHLD));
}

TEST_F(HostProcessTest, WaitThatCannotCollectRaisesAnError) {
  HostProcess host = HostProcess::Start(HostStartInfo{kTestHost, {}});
  int status = 0;
  ASSERT_GT(waitpid(-1, &status, 0), 0) << "the test collects the host itself";
  try {
    host.WaitForExit();
    ADD_FAILURE() << "waited";
  } catch (const InputOutputError& error) {
    EXPECT_EQ(error.ErrorNumber(), ECHILD);
    EXPECT_EQ(error.Text(), strerror(ECHILD));
  }
  host.Close();
}

TEST_F(HostProcessTest, CloseLeavesARunningHostAlone) {
  int release[2];
  ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(release[0], F_SETFD, 0), 0);  // the host inherits the read end
  const ScopedEnvironment withWaitFd("TEST_HOST_WAIT_FD", std::to_string(release[0]));
  const ScopedEnvironment withExit("TEST_HOST_EXIT", "0");
  HostProcess host = HostProcess::Start(HostStartInfo{kTestHost, {}});
  close(release[0]);
  host.Close();
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the host still runs";
  close(release[1]);
  int status = 0;
  ASSERT_GT(waitpid(-1, &status, 0), 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host ended by itself, unsignalled";
}

}  // namespace
}  // namespace ombrelux::launcher

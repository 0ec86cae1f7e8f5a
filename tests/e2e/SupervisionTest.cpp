// How the launcher lives beside the host: signals that end it leave the
// host running, an ignored SIGCHLD does not lose the exit code, process 1
// collects orphans, and a launcher that cannot find itself looks for the
// host by its bare name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "e2e/LauncherRun.h"
#include "support/Sanitizers.h"

namespace ombrelux::launcher::testing {
namespace {

TEST(Supervision, TerminateSignalEndsTheLauncherAndLeavesTheHostRunning) {
  // Orphans come to this test, so it can tell how the host ends.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  Installation installation;
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
  LaunchOptions options;
  options.environment.push_back("TEST_HOST_READY_FD=" + std::to_string(ready[1]));
  options.environment.push_back("TEST_HOST_WAIT_FD=" + std::to_string(release[0]));
  options.environment.push_back("TEST_HOST_EXIT=0");
  options.inheritedDescriptors = {ready[1], release[0]};
  pid_t launcher = installation.Start(options);
  close(ready[1]);
  close(release[0]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  pid_t host = installation.Report().pid;
  ASSERT_GT(host, 0);

  ASSERT_EQ(kill(launcher, SIGTERM), 0);
  LaunchResult result = installation.Wait(launcher);
  EXPECT_TRUE(result.EndedBySignal(SIGTERM)) << result.Describe();
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, "");

  EXPECT_EQ(waitpid(host, nullptr, WNOHANG), 0) << "the host no longer runs";
  close(release[1]);
  int status = 0;
  ASSERT_EQ(waitpid(host, &status, 0), host);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host was signalled";
}

TEST(Supervision, IgnoredChildEndSignalKeepsTheExitCode) {
  Installation installation;
  LaunchOptions options;
  options.ignoredSignals = {SIGCHLD};
  options.environment.push_back("TEST_HOST_EXIT=42");
  LaunchResult result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(42)) << result.Describe();
  EXPECT_EQ(installation.Report().ignoredSignals, (std::set<int>{SIGCHLD, SIGPIPE}));
}

TEST(Supervision, AsProcessOneItCollectsOrphans) {
  Installation installation;
  LaunchOptions options;
  options.wrapper = {"/usr/bin/unshare", "--pid", "--fork"};
  options.environment.push_back("TEST_HOST_ORPHAN=1");
  options.environment.push_back("TEST_HOST_EXIT=7");
  LaunchResult result = installation.Run(options);
  if (result.ExitedWith(1) && result.standardError.rfind("unshare:", 0) == 0) {
    GTEST_SKIP() << "no PID namespace here: " << result.standardError;
  }
  EXPECT_TRUE(result.ExitedWith(7)) << result.Describe();
  HostReport report = installation.Report();
  EXPECT_EQ(report.pid, 2) << "the launcher was not process 1";
  EXPECT_EQ(report.orphan, "collected");
}

TEST(Supervision, WithoutItsOwnPathItLooksForTheBareHostName) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer runtime cannot run without /proc";
  Installation installation;
  TempDirectory elsewhere;
  LaunchOptions options;
  options.wrapper = {TEST_SUPPORT_DIR "/without_proc"};

  // In the working directory first.
  options.workingDirectory = installation.Directory();
  LaunchResult result = installation.Run(options);
  if (result.ExitedWith(125) && result.standardError.starts_with("without_proc:")) {
    GTEST_SKIP() << "cannot hide /proc here: " << result.standardError;
  }
  ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
  EXPECT_EQ(installation.Report().arguments, std::vector<std::string>{"ORVA.Host"});
  EXPECT_EQ(installation.Report().workingDirectory, installation.Directory());

  // Then along PATH.
  options.workingDirectory = elsewhere.Path();
  options.environment.front() = "PATH=:/nonexistent::" + installation.Directory();
  result = installation.Run(options);
  ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
  EXPECT_EQ(installation.Report().arguments, std::vector<std::string>{"ORVA.Host"});

  // Found nowhere.
  options.environment.front() = "PATH=/nonexistent";
  result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(1)) << result.Describe();
  EXPECT_EQ(result.standardError, "");
}

}  // namespace
}  // namespace ombrelux::launcher::testing

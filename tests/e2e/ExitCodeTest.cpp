// The launcher ends with the host's exit code, 128 + N after signal N.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "e2e/LauncherRun.h"
#include "support/HangGuard.h"

namespace ombrelux::launcher::testing {
namespace {

TEST(ExitCode, IsTheHostsExitStatusOrSignal) {
  Installation installation;
  struct Case {
    const char* setting;
    int expected;
  } cases[] = {
      {"TEST_HOST_EXIT=0", 0},       {"TEST_HOST_EXIT=1", 1},         {"TEST_HOST_EXIT=3", 3},
      {"TEST_HOST_EXIT=255", 255},   {"TEST_HOST_EXIT=300", 44},      {"TEST_HOST_SIGNAL=9", 137},
      {"TEST_HOST_SIGNAL=15", 143},  {"TEST_HOST_SIGNAL=11", 139},    {"TEST_HOST_SIGNAL=2", 130},
  };
  for (const Case& c : cases) {
    LaunchOptions options;
    options.environment.push_back(c.setting);
    LaunchResult result = installation.Run(options);
    EXPECT_TRUE(result.ExitedWith(c.expected)) << c.setting << ": " << result.Describe();
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
  }
}

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

TEST(ExitCode, StoppedAndContinuedHostIsWaitedForUntilItEnds) {
  Installation installation;
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  LaunchOptions options;
  options.environment.push_back("TEST_HOST_READY_FD=" + std::to_string(ready[1]));
  options.environment.push_back("TEST_HOST_STOP=1");
  options.environment.push_back("TEST_HOST_EXIT=5");
  options.inheritedDescriptors.push_back(ready[1]);
  pid_t launcher = installation.Start(options);
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  pid_t host = installation.Report().pid;
  ASSERT_GT(host, 0);
  // The host stops itself right after it reported; continue it once stopped.
  WaitUntil([host] { return ProcessState(host) == 'T'; });
  ASSERT_EQ(ProcessState(host), 'T');
  EXPECT_EQ(waitpid(launcher, nullptr, WNOHANG), 0) << "the launcher returned while the host was stopped";
  kill(host, SIGCONT);
  LaunchResult result = installation.Wait(launcher);
  EXPECT_TRUE(result.ExitedWith(5)) << result.Describe();
}

}  // namespace
}  // namespace ombrelux::launcher::testing

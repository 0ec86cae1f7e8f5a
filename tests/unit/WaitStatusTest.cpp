#include "launcher/WaitStatus.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrelux::launcher {
namespace {

TEST(WaitStatus, DecodesExitStatusAndSignal) {
  for (int code = 0; code <= 255; ++code) EXPECT_EQ(DecodeWaitStatus(code << 8), code);
  for (int signalNumber = 1; signalNumber <= 64; ++signalNumber) {
    EXPECT_EQ(DecodeWaitStatus(signalNumber), 128 + signalNumber);
    EXPECT_EQ(DecodeWaitStatus(signalNumber | 0x80), 128 + signalNumber) << "core dump bit";
  }
}

// The decoding agrees with what the system reports for real children.
TEST(WaitStatus, AgreesWithRealChildren) {
  struct Case {
    int exitCode;
    int signalNumber;
    int expected;
  } cases[] = {{0, 0, 0}, {3, 0, 3}, {300, 0, 44}, {0, SIGKILL, 137}, {0, SIGTERM, 143}, {0, SIGSEGV, 139}};
  for (const Case& c : cases) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (c.signalNumber != 0) {
        signal(c.signalNumber, SIG_DFL);
        kill(getpid(), c.signalNumber);
      }
      _exit(c.exitCode);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(DecodeWaitStatus(status), c.expected);
  }
}

}  // namespace
}  // namespace ombrelux::launcher

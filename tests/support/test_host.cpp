// A host for the tests: reports what it received from its parent, then acts
// as told, all through environment variables:
//   TEST_HOST_REPORT=path   write the report (see HostReport.h) to path
//   TEST_HOST_ORPHAN=1      leave an orphaned grandchild behind and report
//                           whether process 1 collected it
//   TEST_HOST_READY_FD=n    then write one byte to descriptor n and close it
//   TEST_HOST_WAIT_FD=n     then read descriptor n until end of file
//   TEST_HOST_STOP=1        then stop itself (SIGSTOP) and carry on when continued
//   TEST_HOST_SIGNAL=n      then end by signal n
//   TEST_HOST_EXIT=n        else exit with n (default 0)
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "support/HangGuard.h"

extern char** environ;

namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0xF]);
  }
  return hex;
}

int NumberFromEnvironment(const char* name, int otherwise) {
  const char* value = getenv(name);
  return value != nullptr && *value != '\0' ? atoi(value) : otherwise;
}

void DescribeProcess(std::string& report, int argc, char** argv) {
  report += "pid " + std::to_string(getpid()) + "\n";
  report += "pgid " + std::to_string(getpgrp()) + "\n";
  char directory[4096];
  if (getcwd(directory, sizeof directory) != nullptr) report += "cwd " + Hex(directory) + "\n";
  report += "argc " + std::to_string(argc) + "\n";
  for (int i = 0; i < argc; ++i) report += "arg " + Hex(argv[i]) + "\n";
  for (char** entry = environ; *entry != nullptr; ++entry) report += "env " + Hex(*entry) + "\n";
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  for (int number = 1; number <= 64; ++number) {
    struct sigaction action;
    if (sigaction(number, nullptr, &action) != 0) continue;
    const char* disposition = action.sa_handler == SIG_IGN   ? "ignored"
                              : action.sa_handler == SIG_DFL ? "default"
                                                             : "handler";
    report += "signal " + std::to_string(number) + " " + disposition + "\n";
    if (sigismember(&blocked, number) == 1) report += "blocked " + std::to_string(number) + "\n";
  }
  DIR* descriptors = opendir("/proc/self/fd");
  if (descriptors != nullptr) {
    while (dirent* entry = readdir(descriptors)) {
      if (entry->d_name[0] == '.') continue;
      int fd = atoi(entry->d_name);
      if (fd != dirfd(descriptors)) report += "fd " + std::to_string(fd) + "\n";
    }
    closedir(descriptors);
  }
}

// A grandchild whose parent ends at once is handed to process 1; it ends
// too and stays a zombie until process 1 collects it.
void LeaveOrphan(std::string& report) {
  int channel[2];
  if (pipe(channel) != 0) return;
  pid_t child = fork();
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      pid_t self = getpid();
      _exit(write(channel[1], &self, sizeof self) == sizeof self ? 0 : 1);
    }
    _exit(0);
  }
  close(channel[1]);
  waitpid(child, nullptr, 0);
  pid_t orphan = 0;
  bool known = read(channel[0], &orphan, sizeof orphan) == sizeof orphan;
  char end;
  while (read(channel[0], &end, 1) > 0) {
  }
  close(channel[0]);
  // Collecting happens in another process, in its own time.
  const bool collected =
      known && ombrelux::launcher::testing::WaitUntil([orphan] { return kill(orphan, 0) != 0 && errno == ESRCH; });
  report += collected ? "orphan collected\n" : "orphan left\n";
}

void WriteReport(const char* path, const std::string& report) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const char* next = report.data();
  size_t left = report.size();
  while (left > 0) {
    ssize_t written = write(fd, next, left);
    if (written <= 0) break;
    next += written;
    left -= static_cast<size_t>(written);
  }
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  std::string report;
  DescribeProcess(report, argc, argv);
  if (NumberFromEnvironment("TEST_HOST_ORPHAN", 0) != 0) LeaveOrphan(report);
  if (const char* path = getenv("TEST_HOST_REPORT")) WriteReport(path, report);

  int ready = NumberFromEnvironment("TEST_HOST_READY_FD", -1);
  if (ready >= 0) {
    if (write(ready, "r", 1) != 1) return 120;
    close(ready);
  }
  int waitOn = NumberFromEnvironment("TEST_HOST_WAIT_FD", -1);
  if (waitOn >= 0) {
    char buffer[64];
    for (;;) {
      ssize_t count = read(waitOn, buffer, sizeof buffer);
      if (count == 0 || (count < 0 && errno != EINTR)) break;
    }
  }
  if (NumberFromEnvironment("TEST_HOST_STOP", 0) != 0) raise(SIGSTOP);

  int signalNumber = NumberFromEnvironment("TEST_HOST_SIGNAL", 0);
  if (signalNumber > 0) {
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signalNumber);
  }
  return NumberFromEnvironment("TEST_HOST_EXIT", 0);
}

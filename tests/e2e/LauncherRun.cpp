/*
 * Starts the launcher binary as a child of the test under the conditions a LaunchOptions
 * describes, then collects how it ended. An Installation copies the launcher and the test host
 * into its own directory and prepares a configuration folder. Start builds the argument and
 * environment vectors in the parent, records which descriptors the test has open, and forks. The
 * child then sets up descriptors, working directory, signals, limits and user before calling
 * execve. Wait reaps that child and reads the files its standard output and error went to, so each
 * run is a Start followed by a Wait on the returned pid.
 */
#include "e2e/LauncherRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "support/ChildProcess.h"

namespace ombrelux::launcher::testing {
namespace {

// Runs in the forked child of the test, which has a single thread.
[[noreturn]] void BecomeLauncher(const LaunchOptions& options, std::vector<char*>& argv, std::vector<char*>& envp,
                                 const std::string& program, const std::string& output, const std::string& error,
                                 const std::set<int>& openInTest) {
  // Only what the test means to pass on: the test runner's own descriptors stay behind.
  for (int fd : openInTest) {
    // Numbers 0 to 2 are skipped here because they are replaced by dup2 just below.
    if (fd > 2 && std::find(options.inheritedDescriptors.begin(), options.inheritedDescriptors.end(), fd) ==
                      options.inheritedDescriptors.end()) {
      close(fd);
    }
  }
  // The chdir happens only in the child, so the test keeps its own directory. Exit code 125 marks
  // a failure in this setup, not in the launcher run.
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(125);
  int in = open("/dev/null", O_RDONLY);
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int err = open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0 || err < 0) _exit(125);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // The fd > 2 test matters when the test's own standard streams were closed: open may then have
  // returned 0, 1 or 2, and closing that number would undo the redirection just made.
  for (int fd : {in, out, err}) {
    if (fd > 2) close(fd);
  }
  if (options.closeStandardStreams) {
    // Closing after the redirection leaves 0 to 2 free, so the launcher starts with no standard
    // streams at all.
    for (int fd = 0; fd <= 2; ++fd) close(fd);
  }
  // Clearing the flags lets the listed descriptors survive execve even though the test opened them
  // with O_CLOEXEC.
  for (int fd : options.inheritedDescriptors) fcntl(fd, F_SETFD, 0);
  // Every disposition from 1 to 64 is reset so that nothing ignored by the test runner reaches the
  // launcher. Calls for SIGKILL, SIGSTOP or numbers the system lacks simply fail and are not
  // checked.
  for (int number = 1; number <= 64; ++number) signal(number, SIG_DFL);
  for (int number : options.ignoredSignals) signal(number, SIG_IGN);
  sigset_t mask;
  sigemptyset(&mask);
  for (int number : options.blockedSignals) sigaddset(&mask, number);
  // SIG_SETMASK replaces the whole mask rather than adding to it, and execve keeps the mask, so
  // the launcher starts with exactly these signals blocked.
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (options.openFileLimit) {
    // The soft and hard limits are equal, so the launcher cannot raise its own limit.
    rlimit limit = {*options.openFileLimit, *options.openFileLimit};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
  }
  // Privileges are dropped last, after the output files are open and the limit is set, so those
  // steps still run with the test's rights.
  if (options.unprivileged && !BecomeUnprivileged()) _exit(125);
  execve(program.c_str(), argv.data(), envp.data());
  // Exit code 126 is reached only if execve returned.
  _exit(126);
}

}  // namespace

// WIFEXITED is checked first because WEXITSTATUS is meaningful only after a normal exit, so a
// death by signal never matches any code.
bool LaunchResult::ExitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

bool LaunchResult::EndedBySignal(int signalNumber) const {
  return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

std::string LaunchResult::Describe() const {
  // For a launcher that exited with 1 and printed nothing, this gives "exited with 1; stdout []
  // stderr []".
  std::string text = WIFEXITED(status)     ? "exited with " + std::to_string(WEXITSTATUS(status))
                     : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                           : "status " + std::to_string(status);
  return text + "; stdout [" + standardOutput + "] stderr [" + standardError + "]";
}

Installation::Installation() {
  CopyFile(LAUNCHER_BINARY, Launcher(), 0755);
  CopyFile(TEST_SUPPORT_DIR "/test_host", Host(), 0755);
  // The chmod follows mkdir because the umask may reduce the mode given to mkdir. Mode 0777 lets a
  // launcher running as nobody write its logs there.
  mkdir(ConfigurationFolder().c_str(), 0777);
  chmod(ConfigurationFolder().c_str(), 0777);
}

pid_t Installation::Start(const LaunchOptions& options) const {
  std::string launcher = options.launcher.empty() ? Launcher() : options.launcher;
  std::vector<std::string> arguments = options.wrapper;
  // With a wrapper, the wrapper's words come first and the launcher's path follows as an ordinary
  // argument, so argument0 is unused. For example, {"/bin/sh", "-c", script} runs the script with
  // $0 set to the launcher.
  arguments.push_back(options.wrapper.empty() ? options.argument0 : launcher);
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = options.environment;
  if (options.reportFromHost) environment.push_back("TEST_HOST_REPORT=" + ReportPath());
  // A test that sets HOME or XDG_CONFIG_HOME has chosen the log location itself, so the private
  // log entry is left out.
  const bool namesLogFolder = std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
    return entry.starts_with("HOME=") || entry.starts_with("XDG_CONFIG_HOME=");
  });
  if (options.privateLogFolder && !namesLogFolder) environment.push_back(PrivateLogEntry());
  // The vectors are built in the parent before fork, so the child only uses ready data.
  std::vector<char*> argv = NullTerminated(arguments);
  std::vector<char*> envp = NullTerminated(environment);
  std::string program = options.wrapper.empty() ? launcher : options.wrapper.front();
  std::string output = output_ / "stdout";
  std::string error = output_ / "stderr";
  unlink(ReportPath().c_str());

  // The snapshot is taken just before fork, so the child can close every test descriptor that was
  // not listed for passing on.
  std::set<int> openInTest = OpenDescriptors();
  pid_t child = fork();
  if (child == 0) BecomeLauncher(options, argv, envp, program, output, error, openInTest);
  // EXPECT rather than ASSERT is used because gtest's ASSERT macros work only in functions
  // returning void.
  EXPECT_GT(child, 0);
  return child;
}

LaunchResult Installation::Wait(pid_t launcher) const {
  LaunchResult result;
  // waitpid blocks until the launcher has ended, so the output files are complete when they are
  // read.
  EXPECT_EQ(waitpid(launcher, &result.status, 0), launcher);
  result.standardOutput = ReadFile(output_ / "stdout");
  result.standardError = ReadFile(output_ / "stderr");
  return result;
}

}  // namespace ombrelux::launcher::testing

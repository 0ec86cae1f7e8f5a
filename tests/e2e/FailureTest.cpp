// A host that cannot be started ends the launcher with 1, quietly, whatever
// the reason, and at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/LogTestSupport.h"
#include "e2e/LauncherRun.h"
#include "support/Sanitizers.h"

namespace ombrelux::launcher::testing {
namespace {

void ExpectQuietFailure(const LaunchResult& result, const Installation& installation, const std::string& what) {
  EXPECT_TRUE(result.ExitedWith(1)) << what << ": " << result.Describe();
  EXPECT_EQ(result.standardOutput, "") << what;
  EXPECT_EQ(result.standardError, "") << what;
  EXPECT_FALSE(installation.Report().present) << what << ": a host ran";
}

TEST(Failure, HostThatCannotBeStartedGivesOne) {
  struct Case {
    const char* name;
    std::function<void(const Installation&)> prepare;
  } cases[] = {
      {"missing host", [](const Installation& i) { unlink(i.Host().c_str()); }},
      {"directory",
       [](const Installation& i) {
         unlink(i.Host().c_str());
         mkdir(i.Host().c_str(), 0755);
       }},
      {"link to a directory",
       [](const Installation& i) {
         unlink(i.Host().c_str());
         mkdir((i.Directory() + "/folder").c_str(), 0755);
         symlink("folder", i.Host().c_str());
       }},
      {"no execute bit", [](const Installation& i) { chmod(i.Host().c_str(), 0644); }},
      {"text without interpreter line", [](const Installation& i) { WriteFile(i.Host(), "just text\n", 0755); }},
      {"missing interpreter",
       [](const Installation& i) { WriteFile(i.Host(), "#!/nonexistent/interpreter\nexit 0\n", 0755); }},
  };
  for (const Case& c : cases) {
    Installation installation;
    c.prepare(installation);
    ExpectQuietFailure(installation.Run(LaunchOptions{}), installation, c.name);
  }
}

TEST(Failure, HostWithoutExecutePermissionForTheUser) {
  Installation installation;
  // Root runs the launcher as nobody against a host only its owner (root)
  // may execute; anyone else, as the host's owner against one that only
  // others may execute: the owner's bits alone decide for the owner.
  const bool root = geteuid() == 0;
  LaunchOptions options;
  options.unprivileged = root;
  ASSERT_EQ(chmod(installation.Host().c_str(), root ? 0744 : 0655), 0);
  ExpectQuietFailure(installation.Run(options), installation, "no execute bit for the user");
  // The same host with execute permission for everyone starts.
  ASSERT_EQ(chmod(installation.Host().c_str(), 0755), 0);
  LaunchResult result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(0)) << result.Describe();
  EXPECT_TRUE(installation.Report().present);
}

TEST(Failure, HostHeldOpenForWriting) {
  Installation installation;
  int writer = open(installation.Host().c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ExpectQuietFailure(installation.Run(LaunchOptions{}), installation, "text file busy");
  close(writer);
}

TEST(Failure, RemovedWorkingDirectory) {
  Installation installation;
  unlink(installation.Host().c_str());
  TempDirectory parent;
  std::string gone = parent / "gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  LaunchOptions options;
  options.workingDirectory = gone;
  // Removed by the time the launcher looks: its parent removes it after chdir.
  options.wrapper = {"/bin/sh", "-c", "rmdir '" + gone + "' && exec \"$0\""};
  ExpectQuietFailure(installation.Run(options), installation, "removed working directory");
}

// Whether a program at `path` can be executed with these vectors.
bool Executes(const std::string& path, std::vector<std::string> arguments, std::vector<std::string> environment) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    execve(path.c_str(), argv.data(), envp.data());
    _exit(errno == E2BIG ? 100 : 101);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 101) << "execve failed otherwise";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Padding(std::size_t bytes) {
  std::vector<std::string> padding = {"x"};
  for (; bytes > 65536; bytes -= 65536) padding.emplace_back(65536, 'p');
  padding.emplace_back(bytes, 'p');
  return padding;
}

TEST(Failure, ArgumentVectorTooLargeForTheHost) {
  Installation installation;
  LaunchOptions options;
  std::vector<std::string> environment = options.environment;
  environment.push_back("TEST_HOST_REPORT=" + installation.ReportPath());
  environment.push_back(installation.PrivateLogEntry());
  // The largest vector the launcher itself can be executed with: found with
  // a program at the launcher's very path, so the system counts the same.
  CopyFile("/bin/true", installation.Launcher(), 0755);
  std::size_t fits = 0;
  std::size_t tooLarge = 16 << 20;
  ASSERT_FALSE(Executes(installation.Launcher(), Padding(tooLarge), environment));
  while (tooLarge - fits > 1) {
    std::size_t middle = fits + (tooLarge - fits) / 2;
    (Executes(installation.Launcher(), Padding(middle), environment) ? fits : tooLarge) = middle;
  }
  CopyFile(LAUNCHER_BINARY, installation.Launcher(), 0755);
  // The host's vector is longer by its path as argument 0.
  std::vector<std::string> padding = Padding(fits);
  options.argument0 = padding.front();
  options.arguments.assign(padding.begin() + 1, padding.end());
  ExpectQuietFailure(installation.Run(options), installation, "argument vector too large");
}

TEST(Failure, WithoutRoomForTheStatusPipeTheStartGoesOn) {
  Installation installation;
  LaunchOptions options;
  options.openFileLimit = 4;  // the standard streams and one more
  options.environment.push_back("TEST_HOST_EXIT=7");
  LaunchResult result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(7)) << result.Describe();
  EXPECT_TRUE(installation.Report().present);
  // A failed execve can then only show in the child's exit status.
  WriteFile(installation.Host(), "just text\n", 0755);
  result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(ENOEXEC)) << result.Describe();
  EXPECT_EQ(result.standardError, "");
}

TEST(Failure, ThousandsOfFailedStartsInARowEachEndAtOnce) {
  Installation installation;
  WriteFile(installation.Host(), "just text\n", 0755);
  // Every run also writes its launch-failure record. Under the sanitizers a
  // run costs ten times as much, so fewer runs keep the suite's time sane.
  constexpr int kRuns = kSanitized ? 200 : 2000;
  int ones = 0;
  for (int run = 0; run < kRuns; ++run) ones += installation.Run(LaunchOptions{}).ExitedWith(1);
  EXPECT_EQ(ones, kRuns);
  EXPECT_EQ(logtest::SplitRecords(logtest::ReadOnlyLogFile(installation.ConfigurationFolder() + "/ORVA/logs/app")).size(), static_cast<std::size_t>(kRuns));
}

}  // namespace
}  // namespace ombrelux::launcher::testing

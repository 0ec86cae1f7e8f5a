#pragma once

// Runs the real launcher binary, installed in a fresh folder beside a copy
// of the test host named ORVA.Host, under conditions the test sets.
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/HostReport.h"
#include "support/TestFiles.h"

namespace ombrelux::launcher::testing {

struct LaunchOptions {
  std::string launcher;  // the path to execute; empty: the installed launcher
  std::string argument0 = "orva-launcher";
  std::vector<std::string> arguments;
  // The launcher's whole environment, entries exactly as given; the
  // installation adds TEST_HOST_REPORT unless told not to.
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", kPlainSignals};
  bool reportFromHost = true;
  // Unless the environment names a home or configuration folder itself, the
  // failure log goes to the installation's own ConfigurationFolder().
  bool privateLogFolder = true;
  std::string workingDirectory;  // empty: the test's own
  std::vector<int> ignoredSignals;
  std::vector<int> blockedSignals;
  bool closeStandardStreams = false;
  std::optional<rlim_t> openFileLimit;
  bool unprivileged = false;  // run as nobody, without groups
  std::vector<int> inheritedDescriptors;
  // A program and its arguments that run the launcher, whose path comes last.
  std::vector<std::string> wrapper;
};

struct LaunchResult {
  int status = 0;  // as waitpid gives it
  std::string standardOutput;
  std::string standardError;

  bool ExitedWith(int code) const;
  bool EndedBySignal(int signalNumber) const;
  std::string Describe() const;
};

// A folder with the launcher and ORVA.Host, and a second one, writable for
// everyone, for the host's report and the captured streams.
class Installation {
 public:
  Installation();

  const std::string& Directory() const { return install_.Path(); }
  std::string Launcher() const { return install_ / "orva-launcher"; }
  std::string Host() const { return install_ / "ORVA.Host"; }
  std::string ReportPath() const { return output_ / "report"; }
  std::string ConfigurationFolder() const { return output_ / "config"; }
  // The environment entry that keeps the failure log inside this installation.
  std::string PrivateLogEntry() const { return "XDG_CONFIG_HOME=" + ConfigurationFolder(); }
  const TempDirectory& Scratch() const { return output_; }

  pid_t Start(const LaunchOptions& options) const;
  LaunchResult Wait(pid_t launcher) const;
  LaunchResult Run(const LaunchOptions& options) const { return Wait(Start(options)); }
  HostReport Report() const { return ReadHostReport(ReportPath()); }

 private:
  TempDirectory install_;
  TempDirectory output_{0777};
};

}  // namespace ombrelux::launcher::testing

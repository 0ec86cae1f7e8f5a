#include "launcher/LauncherRuntime.h"

#include <exception>

#include "launcher/ExecutablePath.h"
#include "launcher/HostProcess.h"
#include "launcher/JoinPath.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {
namespace {

// Waits for the host and reads its exit code while holding the handle; the
// handle is released on every way out, before any error goes on.
int Supervise(HostProcess& host) {
  int exitCode;
  try {
    host.WaitForExit();
    exitCode = host.ExitCode();
    if (exitCode != 0) LauncherLog::TryWriteUnexpectedExit(exitCode);  // the handle is still held
  } catch (...) {
    host.Close();
    throw;
  }
  host.Close();
  return exitCode;
}

}  // namespace

HostStartInfo LauncherRuntime::CreateStartInfo(std::string_view baseDirectory, std::span<const std::string> arguments) {
  HostStartInfo startInfo;
  startInfo.Path = JoinPath(baseDirectory, kHostFileName);
  startInfo.Arguments.assign(arguments.begin(), arguments.end());
  return startInfo;
}

int LauncherRuntime::Run(const std::vector<std::string>& args) {
  try {
    const std::string& baseDirectory = GetLauncherDirectory();
    HostStartInfo startInfo = CreateStartInfo(baseDirectory, args);
    HostProcess host = HostProcess::Start(startInfo);
    return Supervise(host);
  } catch (const std::exception& error) {
    LauncherLog::TryWriteLaunchFailure(error);
    return 1;
  }
}

}  // namespace ombrelux::launcher

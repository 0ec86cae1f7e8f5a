#include "launcher/JoinPath.h"
#include "launcher/LauncherRuntime.h"

namespace ombrelux::launcher {

HostStartInfo LauncherRuntime::CreateStartInfo(std::string_view baseDirectory, std::span<const std::string> arguments) {
  HostStartInfo startInfo;
  startInfo.Path = JoinPath(baseDirectory, kHostFileName);
  startInfo.Arguments.assign(arguments.begin(), arguments.end());
  return startInfo;
}

}  // namespace ombrelux::launcher

#pragma once

#include <string>
#include <vector>

namespace ombrelux::launcher {

// What starting the host takes from the launcher, and nothing more: no
// shell, working directory, environment change, redirection or identity.
struct HostStartInfo {
  // The base directory joined with "ORVA.Host", or the bare "ORVA.Host"
  // when the launcher's own path is unknown. Passed as the host's argument 0.
  std::string Path;
  // The launcher's own arguments, in order, byte for byte.
  std::vector<std::string> Arguments;
};

// The file name of the host executable beside the launcher.
inline constexpr const char* kHostFileName = "ORVA.Host";

}  // namespace ombrelux::launcher

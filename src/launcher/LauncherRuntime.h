#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/HostStartInfo.h"

namespace ombrelux::launcher {

// One supervised run of the host, from its start information to its exit
// code.
class LauncherRuntime {
 public:
  LauncherRuntime() = delete;

  // Starts the host beside the launcher with `args`, waits for it without a
  // time limit and returns its exit code (128 + N after signal N); any
  // error on the way gives 1. Raises nothing of its own.
  static int Run(const std::vector<std::string>& args);

  // The host's path (the base directory joined with "ORVA.Host") and the
  // arguments, each unchanged. Raises only std::bad_alloc.
  static HostStartInfo CreateStartInfo(std::string_view baseDirectory, std::span<const std::string> arguments);
};

}  // namespace ombrelux::launcher

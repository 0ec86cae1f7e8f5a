#include "launcher/Program.h"

#include "launcher/LauncherRuntime.h"

namespace ombrelux::launcher {

int Program::Main(const std::vector<std::string>& args) { return LauncherRuntime::Run(args); }

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  if (argc > 1) args.reserve(static_cast<std::size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace ombrelux::launcher

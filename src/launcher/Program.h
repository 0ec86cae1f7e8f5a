#pragma once

#include <string>
#include <vector>

namespace ombrelux::launcher {

// The entry point: hands the command-line arguments to the runtime.
class Program {
 public:
  Program() = delete;

  // `args` are the command-line arguments without the program name. The
  // result is the process's exit status.
  static int Main(const std::vector<std::string>& args);
};

// The process's argument vector without argument 0, byte for byte. A vector
// without even argument 0 (argc 0) gives no arguments.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

}  // namespace ombrelux::launcher

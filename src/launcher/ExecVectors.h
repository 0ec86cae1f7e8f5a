#pragma once

#include <string>
#include <vector>

namespace ombrelux::launcher {

// The argument vector for execve: `path` as argument 0, then every argument
// unchanged, then the terminating null. The pointers refer into the texts given.
std::vector<char*> BuildArgumentVector(const std::string& path, const std::vector<std::string>& arguments);

// The environment vector for execve from an environment block: entries
// without "=" or with an empty name are left out, and of a repeated name
// only the first entry goes on. The pointers refer into the block.
std::vector<char*> BuildEnvironmentVector(char* const* environment);

}  // namespace ombrelux::launcher

#include "launcher/ExecVectors.h"

#include <string_view>
#include <unordered_set>

namespace ombrelux::launcher {

std::vector<char*> BuildArgumentVector(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> vector;
  vector.reserve(arguments.size() + 2);
  // execve takes non-const pointers but never writes through them.
  vector.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);
  return vector;
}

std::vector<char*> BuildEnvironmentVector(char* const* environment) {
  std::vector<char*> vector;
  std::size_t count = 0;
  if (environment != nullptr) {
    while (environment[count] != nullptr) ++count;
  }
  vector.reserve(count + 1);
  std::unordered_set<std::string_view> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view entry(environment[i]);
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    if (names.insert(entry.substr(0, equals)).second) vector.push_back(environment[i]);
  }
  vector.push_back(nullptr);
  return vector;
}

}  // namespace ombrelux::launcher

#include "launcher/log/NormalizePath.h"

namespace ombrelux::launcher {

std::string NormalizePath(std::string_view absolutePath) {
  std::string normal;
  normal.reserve(absolutePath.size());
  std::size_t at = 0;
  while (at < absolutePath.size()) {
    std::size_t end = absolutePath.find('/', at);
    if (end == std::string_view::npos) end = absolutePath.size();
    const std::string_view segment = absolutePath.substr(at, end - at);
    at = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      normal.resize(normal.empty() ? 0 : normal.find_last_of('/'));
      continue;
    }
    normal += '/';
    normal += segment;
  }
  if (normal.empty()) normal.push_back('/');
  return normal;
}

}  // namespace ombrelux::launcher

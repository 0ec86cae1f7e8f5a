#include "launcher/JoinPath.h"

namespace ombrelux::launcher {

std::string JoinPath(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty() || second.front() == '/') return std::string(second.empty() ? first : second);
  std::string joined;
  joined.reserve(first.size() + 1 + second.size());
  joined.append(first);
  if (joined.back() != '/') joined.push_back('/');
  joined.append(second);
  return joined;
}

}  // namespace ombrelux::launcher

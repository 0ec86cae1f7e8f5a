// The launcher as it is built: what it loads at every start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/Sanitizers.h"

namespace ombrelux::launcher {
namespace {

// The NEEDED entries of a program's dynamic section, as readelf lists them.
std::vector<std::string> NeededLibraries(const std::string& program) {
  std::vector<std::string> needed;
  FILE* readelf = ::popen(("readelf -d '" + program + "' 2>&1").c_str(), "r");
  if (readelf == nullptr) return {"popen failed"};
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, readelf) != nullptr) {
    const std::string_view line(buffer);
    if (line.find("(NEEDED)") == std::string_view::npos) continue;
    const size_t open = line.find('[');
    const size_t close = line.find(']', open);
    needed.emplace_back(open == std::string_view::npos || close == std::string_view::npos ? line : line.substr(open + 1, close - open - 1));
  }
  if (::pclose(readelf) != 0) needed.emplace_back("readelf failed");
  return needed;
}

TEST(LauncherBinary, NeedsNoSharedLibraryButTheCLibraryAndTheLoader) {
  if (testing::kSanitized) GTEST_SKIP() << "the sanitizer build links the launcher with its runtime and the C++ library";
  // Each further library, the maths library among them, costs every start
  // its loading and relocation.
  const std::vector<std::string> needed = NeededLibraries(LAUNCHER_BINARY);
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end());
  for (const std::string& library : needed) {
    EXPECT_TRUE(library == "libc.so.6" || library.starts_with("ld-linux")) << library;
  }
}

}  // namespace
}  // namespace ombrelux::launcher

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrelux::launcher {

// The canonical path of the launcher's own executable, every symbolic link
// resolved; absent when neither /proc nor the name it was executed by leads
// to it. Worked out on the first call and kept for the life of the process.
const std::optional<std::string>& GetExecutablePath();

// The directory in which the host is expected, ending with "/"; empty when
// the own path is absent. Worked out once, like GetExecutablePath.
const std::string& GetLauncherDirectory();

// The directory part of a canonical executable path: "/opt/app/launcher"
// gives "/opt/app/", "/launcher" gives "/", an absent path "".
std::string DirectoryOfExecutable(const std::optional<std::string>& executablePath);

}  // namespace ombrelux::launcher

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "launcher/Errors.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "support/TestFiles.h"

namespace ombrelux::launcher {
namespace {

struct Raised {
  std::string fullName;
  std::string text;
  int errorNumber;
};

template <class Call>
Raised Catch(Call call) {
  try {
    call();
  } catch (const LauncherError& error) {
    return Raised{error.FullName(), error.Text(), error.ErrorNumber()};
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

TEST(SystemErrors, OneTableNamesTheKindWithAndWithoutAPath) {
  testing::TempDirectory folder;
  const std::string inFolder = folder.Path() + "/file";
  const std::string belowMissing = folder.Path() + "/missing/file";
  struct Case {
    int errorNumber;
    std::string path;  // empty: no path named
    const char* fullName;
    std::string text;
  } cases[] = {
      {ENOENT, inFolder, "Ombrelux.Launcher.MissingFileError", "Could not find file '" + inFolder + "'."},
      {ENOENT, belowMissing, "Ombrelux.Launcher.MissingDirectoryError",
       "Could not find a part of the path '" + belowMissing + "'."},
      {ENOENT, "", "Ombrelux.Launcher.MissingFileError", "Unable to find the specified file."},
      {ENOTDIR, inFolder, "Ombrelux.Launcher.MissingDirectoryError",
       "Could not find a part of the path '" + inFolder + "'."},
      {ENOTDIR, "", "Ombrelux.Launcher.InputOutputError", SystemMessage(ENOTDIR)},
      {EACCES, inFolder, "Ombrelux.Launcher.AccessDeniedError", "Access to the path '" + inFolder + "' is denied."},
      {EACCES, "", "Ombrelux.Launcher.AccessDeniedError", "Access to the path is denied."},
      {EPERM, inFolder, "Ombrelux.Launcher.AccessDeniedError", "Access to the path '" + inFolder + "' is denied."},
      {EISDIR, inFolder, "Ombrelux.Launcher.AccessDeniedError", "Access to the path '" + inFolder + "' is denied."},
      {EPERM, "", "Ombrelux.Launcher.InputOutputError", SystemMessage(EPERM)},
      {ENAMETOOLONG, inFolder, "Ombrelux.Launcher.PathTooLongError",
       "The path '" + inFolder + "' is too long, or a component of it is too long."},
      {ENAMETOOLONG, "", "Ombrelux.Launcher.PathTooLongError",
       "The specified file name or path is too long, or a component of the specified path is too long."},
      {EFBIG, inFolder, "Ombrelux.Launcher.ArgumentOutOfRangeError",
       "The log file '" + inFolder + "' would exceed the largest size allowed."},
      {ENOSPC, inFolder, "Ombrelux.Launcher.InputOutputError", SystemMessage(ENOSPC) + " : '" + inFolder + "'"},
      {ENOSPC, "", "Ombrelux.Launcher.InputOutputError", SystemMessage(ENOSPC)},
  };
  for (const Case& c : cases) {
    const Raised raised = c.path.empty() ? Catch([&] { ThrowSystemError(c.errorNumber); })
                                         : Catch([&] { ThrowSystemError(c.errorNumber, c.path); });
    const std::string what = std::to_string(c.errorNumber) + " '" + c.path + "'";
    EXPECT_EQ(raised.fullName, c.fullName) << what;
    EXPECT_EQ(raised.text, c.text) << what;
    EXPECT_EQ(raised.errorNumber, c.errorNumber) << what;
  }
}

}  // namespace
}  // namespace ombrelux::launcher

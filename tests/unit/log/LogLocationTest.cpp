#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"
#include "launcher/Errors.h"
#include "launcher/log/LauncherLog.h"
#include "launcher/log/NormalizePath.h"

namespace ombrelux::launcher {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::RunInChild;
using testing::RunUnprivileged;
using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::WriteFile;

TEST(NormalizePath, WorksOnTheTextAlone) {
  struct Case {
    const char* path;
    const char* normal;
  } cases[] = {
      {"/a/b/c", "/a/b/c"},         {"//a///b//", "/a/b"},     {"/a/./b/.", "/a/b"},
      {"/a/b/../c", "/a/c"},        {"/../a", "/a"},           {"/a/../..", "/"},
      {"/", "/"},                   {"/a/.../b", "/a/.../b"},  {"/a/..b/c", "/a/..b/c"},
      {"/cfg/ORVA/logs/app", "/cfg/ORVA/logs/app"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizePath(c.path), c.normal) << c.path;
}

TEST(ResolveLogDirectory, JoinsTheThreeFoldersWithOneSlash) {
  EXPECT_EQ(LauncherLog::ResolveLogDirectory("/tmp/cfg/"), "/tmp/cfg/ORVA/logs/app");
  EXPECT_EQ(LauncherLog::ResolveLogDirectory("/tmp/cfg"), "/tmp/cfg/ORVA/logs/app");
  EXPECT_EQ(LauncherLog::ResolveLogDirectory("/"), "/ORVA/logs/app");
  EXPECT_EQ(LauncherLog::ResolveLogDirectory(""), "ORVA/logs/app");
}

std::string DatabaseHome() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0' ? entry->pw_dir : "/";
}

TEST(ResolveHomeDirectory, TakesHomeElseTheUserDatabase) {
  {
    ScopedEnvironment home("HOME", "relative/home");
    EXPECT_EQ(LauncherLog::ResolveHomeDirectory(), "relative/home");
  }
  for (const auto& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnvironment home("HOME", value);
    EXPECT_EQ(LauncherLog::ResolveHomeDirectory(), DatabaseHome());
  }
}

TEST(ResolveHomeDirectory, IsTheRootForAUserWithoutAnEntry) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to take a user id without an entry";
  const int status = RunInChild([] {
    ::unsetenv("HOME");
    if (::setresuid(54321, 54321, 54321) != 0 || ::getpwuid(54321) != nullptr) return 2;
    return LauncherLog::ResolveHomeDirectory() == "/" ? 0 : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class ConfigurationDirectory : public ::testing::Test {
 protected:
  ConfigurationDirectory() {
    ::mkdir((scratch / "home").c_str(), 0755);
    ::mkdir((scratch / "home/.config").c_str(), 0755);
    ::mkdir((scratch / "cfg").c_str(), 0755);
  }
  TempDirectory scratch{0777};
  ScopedEnvironment home{"HOME", scratch / "home"};
};

TEST_F(ConfigurationDirectory, FollowsXdgConfigHomeOnlyWhenAbsolute) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {scratch / "cfg/", scratch / "cfg/"},  // kept as is, trailing slash included
      {scratch / "cfg", scratch / "cfg"},
      {std::nullopt, scratch / "home/.config"},
      {"", scratch / "home/.config"},
      {"cfg", scratch / "home/.config"},  // relative: ignored
      {scratch / "missing", ""},           // no fallback to the home's .config
  };
  for (const Case& c : cases) {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(LauncherLog::ResolveConfigurationDirectory(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST_F(ConfigurationDirectory, UnreadableCountsAsNone) {
  ::chmod((scratch / "cfg").c_str(), 0300);
  ScopedEnvironment xdg("XDG_CONFIG_HOME", scratch / "cfg");
  EXPECT_EQ(RunUnprivileged([] { return LauncherLog::ResolveConfigurationDirectory().empty() ? 0 : 1; }), 0);
}

TEST_F(ConfigurationDirectory, RelativeHomeCountsFromTheWorkingDirectory) {
  ScopedEnvironment xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnvironment relativeHome("HOME", "home");
  const int status = RunInChild([&] {
    if (::chdir(scratch.Path().c_str()) != 0) return 2;
    return LauncherLog::ResolveConfigurationDirectory() == "home/.config" ? 0 : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The full name of the error that `attempt` raises, "none" when it returns.
template <class Attempt>
std::string ErrorKind(Attempt attempt) {
  try {
    attempt();
  } catch (const LauncherError& error) {
    return error.FullName();
  }
  return "none";
}

// The same, reported from a child process through its exit status.
const char* const kKinds[] = {"none",
                              "Ombrelux.Launcher.InputOutputError",
                              "Ombrelux.Launcher.MissingFileError",
                              "Ombrelux.Launcher.MissingDirectoryError",
                              "Ombrelux.Launcher.PathTooLongError",
                              "Ombrelux.Launcher.AccessDeniedError"};

int KindIndex(const std::string& kind) {
  for (int i = 0; i < 6; ++i) {
    if (kind == kKinds[i]) return i;
  }
  return 99;
}

std::string KindFromStatus(int exitStatus) {
  return exitStatus >= 0 && exitStatus < 6 ? kKinds[exitStatus] : "child failed: " + std::to_string(exitStatus);
}

class CreateLogDirectory : public ::testing::Test {
 protected:
  CreateLogDirectory() { ::mkdir(config.c_str(), 0777); }
  ~CreateLogDirectory() override { ::umask(oldMask); }
  TempDirectory scratch{0777};
  std::string config = scratch / "cfg";
  std::string logDirectory = config + "/ORVA/logs/app";
  mode_t oldMask = ::umask(022);
};

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST_F(CreateLogDirectory, CreatesEveryMissingLevelWithTheMaskedMode) {
  EXPECT_EQ(LauncherLog::CreateLogDirectory(logDirectory), logDirectory);
  for (const char* level : {"/ORVA", "/ORVA/logs", "/ORVA/logs/app"}) EXPECT_EQ(ModeOf(config + level), 0755u);
  // A second call finds them all and changes nothing.
  ::chmod(logDirectory.c_str(), 0700);
  EXPECT_EQ(LauncherLog::CreateLogDirectory(logDirectory), logDirectory);
  EXPECT_EQ(ModeOf(logDirectory), 0700u);
}

TEST_F(CreateLogDirectory, NormalisesTheAbsoluteFormByText) {
  EXPECT_EQ(LauncherLog::CreateLogDirectory(scratch.Path() + "//x/./../y/../cfg/ORVA/logs/app/"), logDirectory);
  EXPECT_TRUE(Exists(logDirectory));
  EXPECT_FALSE(Exists(scratch / "x"));
  EXPECT_FALSE(Exists(scratch / "y"));
}

TEST_F(CreateLogDirectory, PutsARelativeDirectoryBelowTheWorkingDirectory) {
  const int status = RunInChild([&] {
    if (::chdir(config.c_str()) != 0) return 2;
    return LauncherLog::CreateLogDirectory("ORVA/logs/app") == logDirectory ? 0 : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Exists(logDirectory));
}

// Up from the working directory by its parents, as far as the folder it
// shares with the configuration folder, then down by name: the folders land
// where the text says, and nothing in the working directory.
TEST_F(CreateLogDirectory, ARelativeDirectoryClimbsFromTheWorkingDirectory) {
  const struct {
    std::string workingDirectory;
    std::string relative;
  } cases[] = {
      {scratch / "cfgx", "../cfg/ORVA/logs/app"},  // a sibling whose name begins alike
      {scratch / "deep/er", "../../cfg/ORVA/logs/app"},
      {scratch / "deep/er", "../../deep/../cfg/ORVA/logs/app"},
      {"/", scratch.Path().substr(1) + "/cfg/ORVA/logs/app"},
  };
  ::mkdir((scratch / "deep").c_str(), 0755);
  for (const auto& c : cases) {
    ::mkdir(c.workingDirectory.c_str(), 0755);
    const int status = RunInChild([&] {
      if (::chdir(c.workingDirectory.c_str()) != 0) return 2;
      return LauncherLog::CreateLogDirectory(c.relative) == logDirectory ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.relative;
    EXPECT_TRUE(Exists(logDirectory)) << c.relative;
    EXPECT_FALSE(Exists(c.workingDirectory + "/ORVA")) << c.relative;
    EXPECT_FALSE(Exists(scratch / "ORVA")) << c.relative;
    ::rmdir(logDirectory.c_str());
  }
}

TEST_F(CreateLogDirectory, RelativeDirectoryAfterTheWorkingDirectoryWasRemoved) {
  const int status = RunInChild([&] {
    const std::string gone = config + "/gone";
    if (::mkdir(gone.c_str(), 0777) != 0 || ::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) return 98;
    return KindIndex(ErrorKind([] { LauncherLog::CreateLogDirectory("ORVA/logs/app"); }));
  });
  EXPECT_EQ(KindFromStatus(WEXITSTATUS(status)), "Ombrelux.Launcher.MissingFileError");
}

// Missing folders above the levels are created too, from their parent and
// behind the user's own link; links in /proc on the way lead where the
// kernel says (here, to the working directory).
TEST_F(CreateLogDirectory, FoldersOnTheWayAreCreatedAndProcLinksFollowed) {
  const std::string mine = scratch / "mine";
  ::mkdir(mine.c_str(), 0755);
  ::symlink(mine.c_str(), (scratch / "link").c_str());
  const std::string behindLink = scratch / "link/new/deeper/ORVA/logs/app";
  EXPECT_EQ(LauncherLog::CreateLogDirectory(behindLink), behindLink);
  EXPECT_EQ(ModeOf(mine + "/new"), 0755u);
  EXPECT_EQ(ModeOf(mine + "/new/deeper/ORVA/logs/app"), 0755u);

  const int status = RunInChild([&] {
    if (::chdir(config.c_str()) != 0) return 2;
    const std::string throughProc = "/proc/self/cwd/ORVA/logs/app";
    try {
      return LauncherLog::CreateLogDirectory(throughProc) == throughProc ? 0 : 1;
    } catch (...) {
      return 3;
    }
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Exists(logDirectory));
}

TEST_F(CreateLogDirectory, AcceptsALinkToADirectoryAsTheLogDirectory) {
  ::mkdir((config + "/ORVA").c_str(), 0777);
  ::mkdir((config + "/ORVA/logs").c_str(), 0777);
  ::mkdir((scratch / "elsewhere").c_str(), 0777);
  ::symlink((scratch / "elsewhere").c_str(), logDirectory.c_str());
  EXPECT_EQ(LauncherLog::CreateLogDirectory(logDirectory), logDirectory);
}

TEST_F(CreateLogDirectory, RaisesTheKindOfEachFailure) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string directory;
    std::string kind;
  } cases[] = {
      {"a file where the log directory should be",
       [&] {
         ::mkdir((config + "/ORVA").c_str(), 0777);
         ::mkdir((config + "/ORVA/logs").c_str(), 0777);
         WriteFile(logDirectory, "keep");
       },
       logDirectory, "Ombrelux.Launcher.InputOutputError"},
      {"a dangling link where the log directory should be",
       [&] {
         ::unlink(logDirectory.c_str());
         ::symlink((scratch / "nowhere").c_str(), logDirectory.c_str());
       },
       logDirectory, "Ombrelux.Launcher.InputOutputError"},
      {"a file where a folder above should be", [&] { WriteFile(scratch / "plain", ""); },
       scratch / "plain/ORVA/logs/app", "Ombrelux.Launcher.MissingDirectoryError"},
      {"a file as the configuration directory", [] {}, scratch / "plain/deeper/ORVA/logs/app",
       "Ombrelux.Launcher.MissingDirectoryError"},
      {"a name longer than the system allows", [] {}, config + "/" + std::string(300, 'n') + "/ORVA/logs/app",
       "Ombrelux.Launcher.PathTooLongError"},
      {"a loop of symbolic links",
       [&] {
         ::symlink((scratch / "loop-b").c_str(), (scratch / "loop-a").c_str());
         ::symlink((scratch / "loop-a").c_str(), (scratch / "loop-b").c_str());
       },
       scratch / "loop-a/ORVA/logs/app", "Ombrelux.Launcher.InputOutputError"},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(ErrorKind([&] { LauncherLog::CreateLogDirectory(c.directory); }), c.kind) << c.what;
  }
  EXPECT_EQ(ReadFile(logDirectory), "");  // the dangling link replaced the file, which was left unread
}

TEST_F(CreateLogDirectory, AFileInPlaceOfTheLogDirectoryIsLeftUntouched) {
  ::mkdir((config + "/ORVA").c_str(), 0777);
  ::mkdir((config + "/ORVA/logs").c_str(), 0777);
  WriteFile(logDirectory, "keep");
  EXPECT_THROW(LauncherLog::CreateLogDirectory(logDirectory), InputOutputError);
  EXPECT_EQ(ReadFile(logDirectory), "keep");
}

TEST_F(CreateLogDirectory, DeniedAccessAsAnOrdinaryUser) {
  ::mkdir((scratch / "readonly").c_str(), 0555);
  ::mkdir((scratch / "closed").c_str(), 0777);
  ::mkdir((scratch / "closed/inner").c_str(), 0777);
  ::chmod((scratch / "closed").c_str(), 0600);  // cannot be searched
  for (const std::string& directory : {scratch / "readonly/ORVA/logs/app", scratch / "closed/inner/ORVA/logs/app",
                                       std::string("/ORVA/logs/app")}) {
    const int status = RunUnprivileged([&] {
      return KindIndex(ErrorKind([&] { LauncherLog::CreateLogDirectory(directory); }));
    });
    EXPECT_EQ(KindFromStatus(status), "Ombrelux.Launcher.AccessDeniedError") << directory;
  }
  EXPECT_FALSE(Exists(scratch / "readonly/ORVA"));
}

// Only the user (here root) and root decide where the levels are: another
// user's folder or link at a level is refused, and so is a link of the
// user's own that leads to another user's folder or through another user's
// link. Nothing is created where such a link points.
TEST_F(CreateLogDirectory, LevelsAndLinksOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
  const uid_t other = testing::kUnprivilegedId;
  const std::string orva = config + "/ORVA";
  const std::string mine = scratch / "mine";
  const std::string theirs = scratch / "theirs";
  ::mkdir(mine.c_str(), 0755);
  ::mkdir(theirs.c_str(), 0777);
  ::lchown(theirs.c_str(), other, other);
  const auto link = [](const std::string& target, const std::string& at, uid_t owner) {
    ::symlink(target.c_str(), at.c_str());
    ::lchown(at.c_str(), owner, owner);
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"another user's folder as ORVA",
       [&] {
         ::mkdir(orva.c_str(), 0777);
         ::lchown(orva.c_str(), other, other);
       }},
      {"another user's folder as logs, below the user's ORVA",
       [&] {
         ::mkdir(orva.c_str(), 0755);
         ::mkdir((orva + "/logs").c_str(), 0777);
         ::lchown((orva + "/logs").c_str(), other, other);
       }},
      {"another user's link at a level, to a folder of the user's", [&] { link(mine, orva, other); }},
      {"the user's link to another user's folder", [&] { link(theirs, orva, 0); }},
      {"the user's link through another user's link",
       [&] {
         link(mine, scratch / "way", other);
         link(scratch / "way/.", orva, 0);
       }},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(ErrorKind([&] { LauncherLog::CreateLogDirectory(logDirectory); }), "Ombrelux.Launcher.AccessDeniedError")
        << c.what;
    EXPECT_FALSE(Exists(mine + "/logs")) << c.what;
    EXPECT_FALSE(Exists(theirs + "/logs")) << c.what;
    EXPECT_FALSE(Exists(orva + "/logs/app")) << c.what;
    // Put the configuration folder back as it was for the next case.
    ::unlink((orva + "/logs").c_str());
    ::rmdir((orva + "/logs").c_str());
    ::unlink(orva.c_str());
    ::rmdir(orva.c_str());
    ::unlink((scratch / "way").c_str());
  }
}

TEST_F(CreateLogDirectory, TheUsersOwnChainOfLinksIsFollowedAndTheLevelsBelowItCreated) {
  const std::string mine = scratch / "mine";
  ::mkdir(mine.c_str(), 0755);
  ::symlink(mine.c_str(), (scratch / "second").c_str());
  ::symlink("../second", (config + "/ORVA").c_str());  // relative, through a second link
  EXPECT_EQ(LauncherLog::CreateLogDirectory(logDirectory), logDirectory);
  struct stat status {};
  EXPECT_EQ(::lstat((mine + "/logs/app").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
}

}  // namespace
}  // namespace ombrelux::launcher

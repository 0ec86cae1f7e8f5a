#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "launcher/Errors.h"
#include "launcher/IsExecutableFile.h"
#include "launcher/ResolveHostPath.h"

namespace ombrelux::launcher {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

TEST(MayExecute, FollowsTheExecuteBitRules) {
  const uid_t owner = 1000;
  const gid_t group = 100;
  const std::vector<gid_t> memberOf = {5, 100};
  const std::vector<gid_t> notMemberOf = {5, 6};
  const ProcessIdentity root{0, 0, {}};
  const ProcessIdentity theOwner{owner, 1, {}};
  const ProcessIdentity groupByEffectiveId{2000, group, {}};
  const ProcessIdentity groupBySupplementary{2000, 1, memberOf};
  const ProcessIdentity stranger{2000, 1, notMemberOf};
  struct Case {
    mode_t mode;
    const ProcessIdentity& identity;
    bool allowed;
    const char* why;
  } cases[] = {
      {0111, stranger, true, "all three bits"},
      {0666, root, false, "no bit, not even for the super-user"},
      {0100, root, true, "one bit of any class suffices for the super-user"},
      {0001, root, true, "one bit of any class suffices for the super-user"},
      {0100, theOwner, true, "owner bit for the owner"},
      {0011, theOwner, false, "the owner's bit decides alone for the owner"},
      {0110, stranger, false, "group bit for members only: a stranger gets the others bit"},
      {0110, groupByEffectiveId, true, "member by effective group"},
      {0110, groupBySupplementary, true, "member by supplementary group"},
      {0101, stranger, true, "others bit for a stranger"},
      {0101, groupBySupplementary, false, "group bit for a member, even when others may"},
      {0100, stranger, false, "group and others bits both clear"},
  };
  for (const Case& c : cases) EXPECT_EQ(MayExecute(c.mode, owner, group, c.identity), c.allowed) << c.why;
}

TEST(IsExecutableFile, AsksTheSystemAboutTheFile) {
  TempDirectory directory;
  WriteFile(directory / "tool", "#!/bin/sh\n", 0755);
  WriteFile(directory / "plain", "", 0644);
  ASSERT_EQ(mkdir((directory / "folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("folder", (directory / "to-folder").c_str()), 0);
  ASSERT_EQ(symlink("tool", (directory / "to-tool").c_str()), 0);
  EXPECT_TRUE(IsExecutableFile((directory / "tool").c_str()));
  EXPECT_TRUE(IsExecutableFile((directory / "to-tool").c_str()));
  EXPECT_FALSE(IsExecutableFile((directory / "plain").c_str()));
  EXPECT_FALSE(IsExecutableFile((directory / "folder").c_str()));
  EXPECT_FALSE(IsExecutableFile((directory / "to-folder").c_str()));
  EXPECT_FALSE(IsExecutableFile((directory / "missing").c_str()));
}

// Group membership is read from the supplementary groups however many
// there are: more than the first room of 64 ids here.
TEST(IsExecutableFile, FindsMembershipAmongManySupplementaryGroups) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the super-user to set groups";
  TempDirectory directory;
  WriteFile(directory / "member", "", 0010);
  WriteFile(directory / "stranger", "", 0010);
  ASSERT_EQ(chown((directory / "member").c_str(), 0, 1099), 0);
  ASSERT_EQ(chown((directory / "stranger").c_str(), 0, 5000), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<gid_t> groups;
    for (gid_t group = 1000; group < 1100; ++group) groups.push_back(group);
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(2000) != 0 || setuid(3000) != 0) _exit(2);
    bool member = IsExecutableFile((directory / "member").c_str());
    bool stranger = IsExecutableFile((directory / "stranger").c_str());
    _exit(member && !stranger ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The search of a bare host name: working directory first, then PATH. Each
// test runs in a directory of its own, with PATH set by the test.
class HostPathSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(work_.Path().c_str()), 0);
    const char* path = getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previous_), 0);
    setenv("PATH", savedPath_.c_str(), 1);
  }
  std::string Folder(const std::string& name) {
    std::string path = work_ / name;
    EXPECT_EQ(mkdir(path.c_str(), 0755), 0);
    return path;
  }

  TempDirectory work_;
  char previous_[4096];
  std::string savedPath_;
};

TEST_F(HostPathSearch, TakesARootedPathAsItIs) {
  WriteFile(work_ / "ORVA.Host", "", 0755);
  setenv("PATH", work_.Path().c_str(), 1);
  EXPECT_EQ(ResolveHostPath("/nowhere/ORVA.Host"), "/nowhere/ORVA.Host");
}

TEST_F(HostPathSearch, TakesAnythingButADirectoryInTheWorkingDirectory) {
  std::string bin = Folder("bin");
  WriteFile(bin + "/ORVA.Host", "", 0755);
  setenv("PATH", bin.c_str(), 1);

  WriteFile(work_ / "ORVA.Host", "not executable", 0644);
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), work_ / "ORVA.Host");

  ASSERT_EQ(unlink((work_ / "ORVA.Host").c_str()), 0);
  ASSERT_EQ(symlink("leads-nowhere", (work_ / "ORVA.Host").c_str()), 0);
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), work_ / "ORVA.Host");

  ASSERT_EQ(unlink((work_ / "ORVA.Host").c_str()), 0);
  Folder("ORVA.Host");
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), bin + "/ORVA.Host");
}

TEST_F(HostPathSearch, PassesOverADirectoryLinkInTheWorkingDirectory) {
  std::string bin = Folder("bin");
  WriteFile(bin + "/ORVA.Host", "", 0755);
  Folder("elsewhere");
  ASSERT_EQ(symlink("elsewhere", (work_ / "ORVA.Host").c_str()), 0);
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), bin + "/ORVA.Host");
}

TEST_F(HostPathSearch, TakesTheFirstExecutableFileAlongPath) {
  std::string first = Folder("first");
  std::string second = Folder("second");
  std::string third = Folder("third");
  WriteFile(first + "/ORVA.Host", "", 0644);
  Folder("second/ORVA.Host");
  WriteFile(third + "/ORVA.Host", "", 0755);
  setenv("PATH", ("/nonexistent:" + first + ":" + second + ":" + third).c_str(), 1);
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), third + "/ORVA.Host");
}

TEST_F(HostPathSearch, SkipsEmptyEntriesWithoutLookingInTheWorkingDirectory) {
  // A working-directory file would have been taken directly; a directory
  // is passed over, so only PATH could name it, and empty entries do not.
  Folder("ORVA.Host");
  for (const char* path : {"", ":", "::", ":/nonexistent:"}) {
    setenv("PATH", path, 1);
    EXPECT_EQ(ResolveHostPath("ORVA.Host"), std::nullopt) << "PATH=" << path;
  }
  unsetenv("PATH");
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), std::nullopt);
}

TEST_F(HostPathSearch, TakesARelativeEntryAgainstTheWorkingDirectory) {
  Folder("bin");
  WriteFile(work_ / "bin/ORVA.Host", "", 0755);
  setenv("PATH", "::bin:", 1);
  EXPECT_EQ(ResolveHostPath("ORVA.Host"), "bin/ORVA.Host");
}

TEST_F(HostPathSearch, RaisesTheErrorOfARemovedWorkingDirectory) {
  std::string gone = Folder("gone");
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  try {
    ResolveHostPath("ORVA.Host");
    FAIL() << "no error";
  } catch (const MissingFileError& error) {
    EXPECT_EQ(error.Text(), "Unable to find the specified file.");
  }
}

}  // namespace
}  // namespace ombrelux::launcher

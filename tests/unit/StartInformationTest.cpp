#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "launcher/ExecutablePath.h"
#include "launcher/JoinPath.h"
#include "launcher/LauncherRuntime.h"
#include "launcher/Program.h"

namespace ombrelux::launcher {
namespace {

TEST(JoinPath, FirstRuleThatAppliesDecides) {
  struct Case {
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"", "", ""},
      {"", "b", "b"},
      {"a", "", "a"},
      {"/opt/app", "/etc/x", "/etc/x"},
      {"/opt/app/", "ORVA.Host", "/opt/app/ORVA.Host"},
      {"/opt/app", "ORVA.Host", "/opt/app/ORVA.Host"},
      {"/", "ORVA.Host", "/ORVA.Host"},
      {"a//b/../", "c", "a//b/../c"},
      {"a\\b", "c\\d", "a\\b/c\\d"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.first, c.second), c.joined) << c.first << " + " << c.second;
}

TEST(LauncherDirectory, IsTheExecutablesDirectoryEndingWithSlash) {
  struct Case {
    std::optional<std::string> executable;
    const char* directory;
  } cases[] = {
      {"/opt/app/launcher", "/opt/app/"},
      {"/launcher", "/"},
      {"/a/b/c/d", "/a/b/c/"},
      {"/dir with blanks/\xff\xfe", "/dir with blanks/"},
      {std::nullopt, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOfExecutable(c.executable), c.directory);
}

TEST(LauncherDirectory, IsFoundOnceFromTheRunningExecutable) {
  char* self = ::realpath("/proc/self/exe", nullptr);
  ASSERT_NE(self, nullptr);
  std::string expected(self);
  ::free(self);
  ASSERT_TRUE(GetExecutablePath().has_value());
  EXPECT_EQ(*GetExecutablePath(), expected);
  EXPECT_EQ(GetLauncherDirectory(), expected.substr(0, expected.rfind('/') + 1));
  // Later calls give the very same kept answer.
  EXPECT_EQ(&GetLauncherDirectory(), &GetLauncherDirectory());
  EXPECT_EQ(&GetExecutablePath(), &GetExecutablePath());
}

TEST(CreateStartInfo, JoinsTheHostNameToTheBaseDirectory) {
  struct Case {
    const char* baseDirectory;
    const char* path;
  } cases[] = {
      {"/opt/app/", "/opt/app/ORVA.Host"},
      {"/opt/app", "/opt/app/ORVA.Host"},
      {"/", "/ORVA.Host"},
      {"", "ORVA.Host"},
  };
  for (const Case& c : cases) {
    HostStartInfo startInfo = LauncherRuntime::CreateStartInfo(c.baseDirectory, {});
    EXPECT_EQ(startInfo.Path, c.path);
    EXPECT_TRUE(startInfo.Arguments.empty());
  }
}

TEST(CreateStartInfo, KeepsEveryArgumentUnchangedAndInOrder) {
  std::vector<std::string> arguments = {
      "with blanks", "", "say \"hi\"", "\xc3\xa9t\xc3\xa9", "\xff\xfe not UTF-8", "-x", "a;b $HOME * > out", "\\n",
  };
  HostStartInfo startInfo = LauncherRuntime::CreateStartInfo("/opt/app/", arguments);
  EXPECT_EQ(startInfo.Path, "/opt/app/ORVA.Host");
  EXPECT_EQ(startInfo.Arguments, arguments);
}

TEST(CommandLineArguments, LeaveOutArgumentZero) {
  const char* none[] = {nullptr};
  EXPECT_TRUE(CommandLineArguments(0, none).empty());
  const char* nameOnly[] = {"launcher", nullptr};
  EXPECT_TRUE(CommandLineArguments(1, nameOnly).empty());
  const char* several[] = {"launcher", "", "b c", "\xff", nullptr};
  EXPECT_EQ(CommandLineArguments(4, several), (std::vector<std::string>{"", "b c", "\xff"}));
}

}  // namespace
}  // namespace ombrelux::launcher

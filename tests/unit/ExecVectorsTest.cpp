#include "launcher/ExecVectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrelux::launcher {
namespace {

std::vector<std::string> Texts(const std::vector<char*>& vector) {
  std::vector<std::string> texts;
  EXPECT_FALSE(vector.empty());
  EXPECT_EQ(vector.back(), nullptr);
  for (std::size_t i = 0; i + 1 < vector.size(); ++i) texts.emplace_back(vector[i]);
  return texts;
}

TEST(ArgumentVector, PutsThePathFirstAndEveryArgumentAfterIt) {
  EXPECT_EQ(Texts(BuildArgumentVector("/opt/app/ORVA.Host", {})), (std::vector<std::string>{"/opt/app/ORVA.Host"}));
  EXPECT_EQ(Texts(BuildArgumentVector("ORVA.Host", {"", "a b", "\xff"})),
            (std::vector<std::string>{"ORVA.Host", "", "a b", "\xff"}));
}

TEST(EnvironmentVector, DropsMalformedEntriesAndLaterRepeats) {
  std::string block[] = {"PATH=/bin", "NOEQUALS", "=empty name", "A=1", "A=2", "B=", "C==x", "A", "B=later", "=",
                         "D=\xff"};
  std::vector<char*> environment;
  for (std::string& entry : block) environment.push_back(entry.data());
  environment.push_back(nullptr);
  EXPECT_EQ(Texts(BuildEnvironmentVector(environment.data())),
            (std::vector<std::string>{"PATH=/bin", "A=1", "B=", "C==x", "D=\xff"}));
  char* empty[] = {nullptr};
  EXPECT_TRUE(Texts(BuildEnvironmentVector(empty)).empty());
  EXPECT_TRUE(Texts(BuildEnvironmentVector(nullptr)).empty());
}

}  // namespace
}  // namespace ombrelux::launcher

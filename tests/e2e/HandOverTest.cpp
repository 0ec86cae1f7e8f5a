// What the host receives from the launcher: arguments byte for byte, its
// own path as argument 0, the environment, working directory, process
// group, descriptors, signal dispositions and mask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/LauncherRun.h"

namespace ombrelux::launcher::testing {
namespace {

// The expected vector puts the host's full path first, so whatever argument 0 the launcher was
// started with, the host sees its own path there, followed by every argument unchanged.
TEST(HandOver, ArgumentsReachTheHostByteForByte) {
  Installation installation;
  // The cases include an empty argument, quotes, multi-byte UTF-8, bytes that are not UTF-8,
  // option-like words and shell metacharacters. None may be split, dropped, requoted or read as an
  // option by the launcher.
  const std::vector<std::string> arguments = {
      "with blanks", "", "say \"hi\"", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5", "\xff\xfe\x80 not UTF-8",
      "-x",          "--help",        "a;b $HOME * > out | `id`",       "\\n\t\n",
  };
  LaunchOptions options;
  options.arguments = arguments;
  LaunchResult result = installation.Run(options);
  ASSERT_TRUE(result.ExitedWith(0)) << result.Describe();
  HostReport report = installation.Report();
  std::vector<std::string> expected = {installation.Host()};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(report.arguments, expected);
}

TEST(HandOver, WithoutArgumentsTheHostGetsArgumentZeroAlone) {
  Installation installation;
  // With no arguments, even an empty argument 0 must still give the host a vector holding only its
  // path.
  for (const char* argument0 : {"orva-launcher", ""}) {
    LaunchOptions options;
    options.argument0 = argument0;
    // Both runs share one installation. Start deletes the previous report before it forks, so each
    // Report reads only the run just made.
    ASSERT_TRUE(installation.Run(options).ExitedWith(0));
    EXPECT_EQ(installation.Report().arguments, std::vector<std::string>{installation.Host()});
  }
}

TEST(HandOver, HostIsFoundBesideTheLinkedLauncher) {
  Installation installation;
  TempDirectory elsewhere;
  // A link to the launcher and a link to its folder: both lead back to it;
  // an ORVA.Host beside the link is never used.
  ASSERT_EQ(symlink(installation.Launcher().c_str(), (elsewhere / "tool").c_str()), 0);
  // This link targets the installation's directory, so the path elsewhere/current/orva-launcher
  // reaches the launcher through a linked folder rather than a linked file.
  ASSERT_EQ(symlink(installation.Directory().c_str(), (elsewhere / "current").c_str()), 0);
  // This decoy exits with 99. Had the launcher looked beside the link's path instead of the
  // resolved one, the run would end with 99, not 0.
  WriteFile(elsewhere / "ORVA.Host", "#!/bin/sh\nexit 99\n", 0755);
  for (const std::string& link : {elsewhere / "tool", elsewhere / "current/orva-launcher"}) {
    LaunchOptions options;
    // Only the program executed changes; argument 0 stays at its default, so the launcher has to
    // find itself without relying on it.
    options.launcher = link;
    LaunchResult result = installation.Run(options);
    ASSERT_TRUE(result.ExitedWith(0)) << link << ": " << result.Describe();
    EXPECT_EQ(installation.Report().arguments.at(0), installation.Host());
  }
}

TEST(HandOver, EnvironmentGoesOnWithoutMalformedOrRepeatedEntries) {
  Installation installation;
  LaunchOptions options;
  // The cases are an entry with no equals sign, one with an empty name, a name given twice, an
  // empty value and bytes that are not UTF-8.
  options.environment = {kPlainSignals, "NOEQUALS", "=empty name", "TWICE=first", "TWICE=second",
                         "EMPTY=",      "BYTES=\xff\xfe"};
  ASSERT_TRUE(installation.Run(options).ExitedWith(0));
  HostReport report = installation.Report();
  EXPECT_TRUE(report.HasEnvironmentEntry(kPlainSignals));
  EXPECT_TRUE(report.HasEnvironmentEntry("TWICE=first"));
  EXPECT_TRUE(report.HasEnvironmentEntry("EMPTY="));
  EXPECT_TRUE(report.HasEnvironmentEntry("BYTES=\xff\xfe"));
  EXPECT_TRUE(report.HasEnvironmentEntry("TEST_HOST_REPORT=" + installation.ReportPath()));
  EXPECT_FALSE(report.HasEnvironmentEntry("TWICE=second"));
  EXPECT_FALSE(report.HasEnvironmentEntry("NOEQUALS"));
  EXPECT_FALSE(report.HasEnvironmentEntry("=empty name"));
  EXPECT_TRUE(report.HasEnvironmentEntry(installation.PrivateLogEntry()));
  // The six entries are kPlainSignals, TWICE=first, EMPTY=, BYTES=, the report path and the
  // private log entry, the last two added by Start. The count shows that the launcher adds nothing
  // of its own.
  EXPECT_EQ(report.environment.size(), 6u);
}

TEST(HandOver, WorkingDirectoryProcessGroupAndDescriptorsAreTheLaunchers) {
  Installation installation;
  TempDirectory workingDirectory;
  // O_CLOEXEC keeps this descriptor out of other children. The launcher receives it only because
  // Start's child clears the flag for each descriptor listed in inheritedDescriptors.
  int extra = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(extra, 0);
  LaunchOptions options;
  options.workingDirectory = workingDirectory.Path();
  options.inheritedDescriptors = {extra};
  ASSERT_TRUE(installation.Run(options).ExitedWith(0));
  // Closing here is harmless because the host wrote its report during the run, and the number is
  // kept for the comparison below.
  close(extra);
  HostReport report = installation.Report();
  EXPECT_EQ(report.workingDirectory, workingDirectory.Path());
  // The same group as the test means that neither the launcher nor the host started a new process
  // group.
  EXPECT_EQ(report.pgid, getpgrp());
  // The standard streams and the descriptor passed on; never the exec-status pipe.
  EXPECT_EQ(report.descriptors, (std::set<int>{0, 1, 2, extra}));
}

TEST(HandOver, SignalsIgnoredAtStartStayIgnoredAndTheMaskPassesOn) {
  Installation installation;
  LaunchOptions options;
  // The test's child sets these to ignored before its execve, so the launcher itself starts with
  // them ignored.
  options.ignoredSignals = {SIGINT, SIGHUP};
  options.blockedSignals = {SIGUSR1};
  ASSERT_TRUE(installation.Run(options).ExitedWith(0));
  HostReport report = installation.Report();
  EXPECT_EQ(report.ignoredSignals, (std::set<int>{SIGHUP, SIGINT, SIGPIPE}));
  EXPECT_TRUE(report.handledSignals.empty());
  EXPECT_EQ(report.blockedSignals, std::set<int>{SIGUSR1});

  // Otherwise only SIGPIPE, which the launcher ignores from its start.
  ASSERT_TRUE(installation.Run(LaunchOptions{}).ExitedWith(0));
  // Report is read twice from the same file, which the next Start would delete.
  EXPECT_EQ(installation.Report().ignoredSignals, std::set<int>{SIGPIPE});
  EXPECT_TRUE(installation.Report().blockedSignals.empty());
}

TEST(HandOver, ClosedStandardStreamsStayClosedForTheHost) {
  Installation installation;
  LaunchOptions options;
  // The child closes 0 to 2 after redirecting them, so the launcher starts with none of the
  // standard streams.
  options.closeStandardStreams = true;
  // Exit status 9 comes from the host, so the run ending with 9 shows that the host ran and that
  // its status was passed back.
  options.environment.push_back("TEST_HOST_EXIT=9");
  LaunchResult result = installation.Run(options);
  EXPECT_TRUE(result.ExitedWith(9)) << result.Describe();
  HostReport report = installation.Report();
  // An empty set means that numbers 0 to 2, free when the launcher started, were still free in the
  // host.
  ASSERT_TRUE(report.present);
  EXPECT_TRUE(report.descriptors.empty()) << "the exec-status pipe took a standard stream's number and leaked";
}

}  // namespace
}  // namespace ombrelux::launcher::testing

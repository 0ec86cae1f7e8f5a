#pragma once

// Reads the report that test_host writes: one fact per line, bytes in hex.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ombrelux::launcher::testing {

// Keeps the sanitizer runtime of an instrumented build from installing
// signal handlers of its own in the test host, so that the host reports
// only what the launcher handed over.
inline constexpr const char* kPlainSignals = "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0";

struct HostReport {
  bool present = false;
  int pid = 0;
  int pgid = 0;
  std::string workingDirectory;
  int argc = -1;
  std::vector<std::string> arguments;  // argument 0 first
  std::vector<std::string> environment;
  std::set<int> ignoredSignals;
  std::set<int> handledSignals;
  std::set<int> blockedSignals;
  std::set<int> descriptors;
  std::string orphan;

  bool HasEnvironmentEntry(const std::string& entry) const {
    for (const std::string& e : environment) {
      if (e == entry) return true;
    }
    return false;
  }
};

inline std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline HostReport ReadHostReport(const std::string& path) {
  HostReport report;
  std::ifstream file(path);
  if (!file) return report;
  report.present = true;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "pid") {
      words >> report.pid;
    } else if (key == "pgid") {
      words >> report.pgid;
    } else if (key == "cwd" || key == "arg" || key == "env") {
      std::string hex;
      words >> hex;
      std::string value = FromHex(hex);
      if (key == "cwd") report.workingDirectory = value;
      if (key == "arg") report.arguments.push_back(value);
      if (key == "env") report.environment.push_back(value);
    } else if (key == "argc") {
      words >> report.argc;
    } else if (key == "signal") {
      int number = 0;
      std::string disposition;
      words >> number >> disposition;
      if (disposition == "ignored") report.ignoredSignals.insert(number);
      if (disposition == "handler") report.handledSignals.insert(number);
    } else if (key == "blocked") {
      int number = 0;
      words >> number;
      report.blockedSignals.insert(number);
    } else if (key == "fd") {
      int fd = 0;
      words >> fd;
      report.descriptors.insert(fd);
    } else if (key == "orphan") {
      words >> report.orphan;
    }
  }
  return report;
}

}  // namespace ombrelux::launcher::testing

#pragma once

// Small fixtures for the failure-log tests: a scratch folder, environment
// variables set for one test, child processes (also as an unprivileged
// user, since root passes through permission bits) and reading files back.

#include <dirent.h>
#include <ftw.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ombrelux::launcher::logtest {

// The user the permission cases run as when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/launcher-log-XXXXXX";
    path_ = ::mkdtemp(pattern);
    ::chmod(path_.c_str(), 0777);  // the unprivileged cases work in it too
  }
  ~ScratchFolder() {
    ::nftw(
        path_.c_str(),
        [](const char* p, const struct stat*, int flag, FTW*) {
          if (flag == FTW_DP) return ::rmdir(p), 0;
          if (flag == FTW_D || flag == FTW_DNR) ::chmod(p, 0777);
          return ::unlink(p), 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
    ::rmdir(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or with nullopt unsets) one environment variable for a scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs `body` in a forked child and gives its wait status.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Runs `body` in a forked child as an unprivileged user; gives its exit
// status, or -1 when the child did not exit normally.
inline int RunUnprivileged(const std::function<int()>& body) {
  const int status = RunInChild([&] {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
          ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0) {
        return 125;
      }
    }
    return body();
  });
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

// The content of the one log file in `logDirectory`, or "" when there is none.
inline std::string ReadOnlyLogFile(const std::string& logDirectory) {
  const std::vector<std::string> names = FolderEntries(logDirectory);
  return names.size() == 1 ? ReadFile(logDirectory + "/" + names[0]) : std::string();
}

// Reads an escaped message back: the inverse of LauncherLog::Escape.
// Gives nullopt for a text that Escape cannot have produced.
inline std::optional<std::string> Unescape(const std::string& escaped) {
  std::string message;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\r' || c == '\n') return std::nullopt;
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      message += c;
      continue;
    }
    if (++i == escaped.size()) return std::nullopt;
    switch (escaped[i]) {
      case '\\': message += '\\'; break;
      case 'r': message += '\r'; break;
      case 'n': message += '\n'; break;
      case '"': message += '"'; break;
      default: return std::nullopt;
    }
  }
  return message;
}

// Splits a record into its time stamp and its escaped message; nullopt when
// the record is not one whole line of the log's format.
struct ParsedRecord {
  std::string timeStamp;
  std::string escapedMessage;
};

inline std::optional<ParsedRecord> ParseRecord(const std::string& line) {
  static const std::string kMiddle = " level=Critical category=\"Ombrelux.Launcher\" message=\"";
  if (line.size() < 33 + kMiddle.size() + 2 || line.compare(33, kMiddle.size(), kMiddle) != 0) return std::nullopt;
  if (line.substr(line.size() - 2) != "\"\n") return std::nullopt;
  if (line.find('\n') != line.size() - 1) return std::nullopt;
  return ParsedRecord{line.substr(0, 33), line.substr(33 + kMiddle.size(), line.size() - 35 - kMiddle.size())};
}

// True for 33 characters shaped like 2025-03-01T09:04:05.0123456+01:00.
inline bool HasTimeStampShape(const std::string& text) {
  const std::string shape = "dddd-dd-ddTdd:dd:dd.ddddddd+dd:dd";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = text[i];
    const bool fits = shape[i] == 'd'   ? c >= '0' && c <= '9'
                      : shape[i] == '+' ? c == '+' || c == '-'
                                        : c == shape[i];
    if (!fits) return false;
  }
  return true;
}

// Splits a file's content after each line feed.
inline std::vector<std::string> SplitRecords(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    end = end == std::string::npos ? content.size() : end + 1;
    lines.push_back(content.substr(at, end - at));
    at = end;
  }
  return lines;
}

}  // namespace ombrelux::launcher::logtest

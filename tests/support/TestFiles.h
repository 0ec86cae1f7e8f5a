#pragma once

// Temporary folders and files for the tests; everything here may fail the
// calling test but never throws.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ombrelux::launcher::testing {

// A fresh folder below /tmp, canonical, that every user may enter and read
// (the permission tests run as an unprivileged user), or with 0777 also
// write in; removed with its contents.
class TempDirectory {
 public:
  explicit TempDirectory(mode_t mode = 0755) {
    char name[] = "/tmp/launcher-test-XXXXXX";
    EXPECT_NE(::mkdtemp(name), nullptr);
    ::chmod(name, mode);
    char* canonical = ::realpath(name, nullptr);
    path_ = canonical != nullptr ? canonical : name;
    ::free(canonical);
  }
  ~TempDirectory() {
    // Folders made unreadable or unsearchable by a test are opened up first.
    ::nftw(path_.c_str(), OpenUp, 16, FTW_PHYS);
    ::nftw(path_.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  static int OpenUp(const char* path, const struct stat*, int type, FTW*) {
    if (type == FTW_D || type == FTW_DNR) ::chmod(path, 0755);
    return 0;
  }
  static int Remove(const char* path, const struct stat*, int, FTW*) {
    ::remove(path);
    return 0;
  }

  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ASSERT_EQ(::close(fd), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// The whole content; "" for a file that cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline void CopyFile(const std::string& from, const std::string& to, mode_t mode) {
  WriteFile(to, ReadFile(from), mode);
}

// True for anything at `path`, a dangling link included.
inline bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The names in a folder, without "." and ".."; none for a folder that cannot be read.
inline std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* folder = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
  }
  return names;
}

// The descriptors this process holds open.
inline std::set<int> OpenDescriptors() {
  std::set<int> descriptors;
  DIR* directory = ::opendir("/proc/self/fd");
  if (directory == nullptr) return descriptors;
  while (dirent* entry = ::readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    int fd = ::atoi(entry->d_name);
    if (fd != ::dirfd(directory)) descriptors.insert(fd);
  }
  ::closedir(directory);
  return descriptors;
}

}  // namespace ombrelux::launcher::testing

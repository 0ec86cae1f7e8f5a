#include "launcher/log/TrustedWalk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"

namespace ombrelux::launcher {

namespace {

constexpr int kMostLinks = 40;      // as many as the kernel follows for one path
constexpr mode_t kFileMode = 0666;  // less the file-creation mask
// Never the controlling terminal of a launcher that leads its session, when a
// terminal stands at the file's place.
constexpr int kAppend = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The folder at `name`; `follow` 0 or O_NOFOLLOW, with which anything else
// at the name, a link included, gives -1 and ENOTDIR. Asking for a folder is
// what makes the kernel mount an automounted one (a bare O_PATH open would
// not).
int OpenFolderAt(int in, const std::string& name, int follow) {
  return RetryOnInterrupt([&] { return ::openat(in, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow); });
}

// An O_PATH descriptor of whatever stands at `name`, a link itself included.
int OpenEntry(int in, const std::string& name) {
  return RetryOnInterrupt([&] { return ::openat(in, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
}

// The file at `name` for appending; `follow` 0 or O_NOFOLLOW. Non-blocking,
// so that a pipe or device at the file's place cannot hold the launcher:
// one without room for the record fails at once.
int OpenForAppend(int in, const std::string& name, int follow) {
  return RetryOnInterrupt([&] { return ::openat(in, name.c_str(), kAppend | follow, kFileMode); });
}

// Paths are formed only for an error, which is rare.
[[noreturn]] void Fail(int errorNumber, std::string_view shownPath) {
  ThrowSystemError(errorNumber, std::string(shownPath));
}

struct stat StatusOf(const FileDescriptor& entry, std::string_view shownPath) {
  struct stat status {};
  if (::fstat(entry.Get(), &status) != 0) Fail(errno, shownPath);
  return status;
}

// A link in /proc (a descriptor's, a process's folder) does not lead where
// its text says: only the kernel can follow it.
bool KernelFollows(const FileDescriptor& link) {
  struct statfs fileSystem {};
  return ::fstatfs(link.Get(), &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
}

TrustedWalk::Folder NoFolder(int absence) { return {FileDescriptor(-1), absence}; }

// No folder where nothing, or something other than a folder, stands at the
// name; any other failure raises its error.
TrustedWalk::Folder Absent(int errorNumber, std::string_view shownPath) {
  if (errorNumber != ENOENT && errorNumber != ENOTDIR) Fail(errorNumber, shownPath);
  return NoFolder(errorNumber);
}

}  // namespace

TrustedWalk::TrustedWalk() noexcept : user_(::geteuid()) {}

bool TrustedWalk::Trusted(const struct stat& status) const noexcept {
  return status.st_uid == user_ || status.st_uid == 0;
}

void TrustedWalk::CheckLink(const struct stat& status, std::string_view shownPath) {
  if (!Trusted(status)) Fail(EACCES, shownPath);
  if (++links_ > kMostLinks) Fail(ELOOP, shownPath);
}

TrustedWalk::Folder TrustedWalk::OpenFolder(int in, std::string name, Owner owner, Missing missing,
                                            std::string_view shownPath) {
  FileDescriptor held(-1);  // the folder `in` names once a link was followed
  for (;;) {
    FileDescriptor folder(OpenFolderAt(in, name, O_NOFOLLOW));
    if (folder.Get() < 0 && errno == ENOENT && missing == Missing::kCreated) {
      // Another launcher may create it at the same moment: both go on.
      if (RetryOnInterrupt([&] { return ::mkdirat(in, name.c_str(), kFolderMode); }) != 0 && errno != EEXIST) {
        Fail(errno, shownPath);
      }
      folder = FileDescriptor(OpenFolderAt(in, name, O_NOFOLLOW));
    }
    if (folder.Get() < 0 && errno == ENOTDIR) {
      // Something other than a folder stands at the name: a link is followed.
      const FileDescriptor link(OpenEntry(in, name));
      if (link.Get() < 0) return Absent(errno, shownPath);
      const struct stat status = StatusOf(link, shownPath);
      if (!S_ISLNK(status.st_mode)) return NoFolder(ENOTDIR);
      CheckLink(status, shownPath);
      if (!KernelFollows(link)) {
        Destination destination = FollowLink(in, link, shownPath);
        if (destination.folder.descriptor.Get() < 0) return std::move(destination.folder);
        held = std::move(destination.folder.descriptor);
        in = held.Get();
        name = std::move(destination.name);
        missing = Missing::kReported;
        continue;
      }
      folder = FileDescriptor(OpenFolderAt(in, name, 0));
    }
    if (folder.Get() < 0) return Absent(errno, shownPath);
    if (owner == Owner::kUserOrRoot && !Trusted(StatusOf(folder, shownPath))) Fail(EACCES, shownPath);
    return {std::move(folder), 0};
  }
}

FileDescriptor TrustedWalk::OpenFile(int in, std::string name, std::string_view shownPath) {
  FileDescriptor held(-1);
  for (;;) {
    FileDescriptor file(OpenForAppend(in, name, O_NOFOLLOW));
    if (file.Get() < 0 && errno == ELOOP) {
      // A link stands at the name.
      const FileDescriptor link(OpenEntry(in, name));
      if (link.Get() < 0) Fail(errno, shownPath);
      const struct stat status = StatusOf(link, shownPath);
      if (!S_ISLNK(status.st_mode)) Fail(ELOOP, shownPath);  // replaced in between
      CheckLink(status, shownPath);
      if (!KernelFollows(link)) {
        Destination destination = FollowLink(in, link, shownPath);
        if (destination.folder.descriptor.Get() < 0) Fail(destination.folder.absence, shownPath);
        held = std::move(destination.folder.descriptor);
        in = held.Get();
        name = std::move(destination.name);
        continue;
      }
      file = FileDescriptor(OpenForAppend(in, name, 0));
    }
    if (file.Get() < 0) Fail(errno, shownPath);
    if (!Trusted(StatusOf(file, shownPath))) Fail(EACCES, shownPath);
    return file;
  }
}

TrustedWalk::Destination TrustedWalk::FollowLink(int in, const FileDescriptor& link, std::string_view shownPath) {
  // The target as the link holds it now, read through the descriptor that
  // was checked, not by its name again. The size the file system reports
  // for a link need not be its length, so it decides nothing: a target that
  // fills the buffer is longer than any path the system takes.
  // (On the heap: a chain of links walks through here once per link.)
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(link.Get(), "", target.data(), target.size());
  if (length < 0) Fail(errno, shownPath);
  if (static_cast<std::size_t>(length) >= target.size()) Fail(ENAMETOOLONG, shownPath);
  target.resize(static_cast<std::size_t>(length));
  if (target.empty()) return {NoFolder(ENOENT), {}};
  if (target.back() == '/') target.push_back('.');  // names a folder

  Folder folder{FileDescriptor(RetryOnInterrupt([&] {
                  return ::openat(in, target.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
                })),
                0};
  if (folder.descriptor.Get() < 0) Fail(errno, shownPath);
  std::size_t at = 0;
  for (std::size_t slash = target.find('/'); slash != std::string::npos; slash = target.find('/', at)) {
    const std::string step = target.substr(at, slash - at);
    at = slash + 1;
    if (step.empty() || step == ".") continue;
    folder = OpenFolder(folder.descriptor.Get(), step, Owner::kAnyone, Missing::kReported, shownPath);
    if (folder.descriptor.Get() < 0) return {std::move(folder), {}};
  }
  return {std::move(folder), target.substr(at)};
}

}  // namespace ombrelux::launcher

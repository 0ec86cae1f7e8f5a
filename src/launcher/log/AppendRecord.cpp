#include "launcher/log/AppendRecord.h"

#include <signal.h>

#include <cerrno>
#include <climits>

#include "launcher/FileDescriptor.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "launcher/log/TrustedWalk.h"

namespace ombrelux::launcher {

namespace {

// A write past the process's file-size limit raises SIGXFSZ, whose default
// action would end the launcher before it could return the host's exit
// code. The signal is ignored while the record is appended, so the write
// fails with EFBIG instead, and the previous action is put back after.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = ::sigaction(SIGXFSZ, nullptr, &previous_) == 0 &&
               !((previous_.sa_flags & SA_SIGINFO) == 0 && previous_.sa_handler == SIG_IGN) &&
               ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }
  ~FileSizeSignalIgnored() {
    if (changed_) ::sigaction(SIGXFSZ, &previous_, nullptr);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
  bool changed_ = false;
};

}  // namespace

// Several launchers may append to the same file at once without a lock:
// each record is one append-mode write, so none overwrites another.
void AppendRecord(int logDirectory, const std::string& path, std::string_view record) {
  if (path.size() >= PATH_MAX) ThrowSystemError(ENAMETOOLONG, path);
  const FileSizeSignalIgnored fileSizeSignalIgnored;
  const FileDescriptor file = TrustedWalk().OpenFile(logDirectory, path.substr(path.find_last_of('/') + 1), path);
  const int error = WriteAll(file.Get(), record.data(), record.size());
  if (error != 0) ThrowSystemError(error, path);
}

}  // namespace ombrelux::launcher

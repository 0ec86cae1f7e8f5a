#pragma once

// Another user who keeps exchanging two names in a folder of theirs, as one
// would who races a program between its looking a name up and its use.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/ChildProcess.h"

namespace ombrelux::launcher::testing {

class NameExchange {
 public:
  // Starts exchanging `first` and `second` in `folder` as kUnprivilegedId,
  // without a pause, until Stop.
  NameExchange(const std::string& folder, const char* first, const char* second) {
    const int in = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    child_ = ::fork();
    if (child_ == 0) {
      if (in < 0 || !BecomeUnprivileged()) ::_exit(1);
      for (;;) {
        if (::renameat2(in, first, in, second, RENAME_EXCHANGE) != 0) ::_exit(2);
      }
    }
    if (in >= 0) ::close(in);
  }
  ~NameExchange() { Stop(); }
  NameExchange(const NameExchange&) = delete;
  NameExchange& operator=(const NameExchange&) = delete;

  // Ends the exchanges; true when they went on until now without a failure.
  bool Stop() {
    if (child_ <= 0) return false;
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t child_;
};

}  // namespace ombrelux::launcher::testing

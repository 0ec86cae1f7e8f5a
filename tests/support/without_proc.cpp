// Runs a program where it cannot find its own path: /proc is hidden in a
// private mount namespace, and the program is executed through a descriptor
// that closes on exec, so that the name it was executed by leads nowhere.
// Usage: without_proc PROGRAM [ARGUMENT...]; needs the super-user.
// Exits with 125 when it cannot hide /proc here, with 126 or 127 when the
// program cannot be run, each time with a message that starts with
// "without_proc:".
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

extern char** environ;

namespace {

int Failed(const char* step, int code) {
  fprintf(stderr, "without_proc: %s: %s\n", step, strerror(errno));
  return code;
}

int SetUpFailed(const char* step) { return Failed(step, 125); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("without_proc: usage: without_proc PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  int program = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (program < 0) return Failed(argv[1], errno == ENOENT ? 127 : 126);
  if (unshare(CLONE_NEWNS) != 0) return SetUpFailed("unshare a mount namespace");
  // Only /proc needs to be private here: the tmpfs mounted over it is then
  // never propagated to the namespace this one was copied from, whether "/"
  // is shared there or, as in a chroot, not a mount point at all.
  if (mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
    if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0) return SetUpFailed("mount a tmpfs on /proc");
  } else {
    // EINVAL: /proc is no mount point (a chroot without it). Then there is
    // nothing to hide, as long as the program's own path does not show there.
    const int error = errno;
    char path[PATH_MAX];
    if (error != EINVAL || readlink("/proc/self/exe", path, sizeof path) >= 0) {
      errno = error;
      return SetUpFailed("make /proc private");
    }
  }
  fexecve(program, argv + 1, environ);
  return Failed(argv[1], 126);
}

// Runs a program where it cannot find its own path: /proc is hidden in a
// private mount namespace, and the program is executed through a descriptor
// that closes on exec, so that the name it was executed by leads nowhere.
// Usage: without_proc PROGRAM [ARGUMENT...]; needs the super-user.
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) return 125;
  int program = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (program < 0 || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
    perror("without_proc");
    return 125;
  }
  fexecve(program, argv + 1, environ);
  perror("without_proc: fexecve");
  return 125;
}

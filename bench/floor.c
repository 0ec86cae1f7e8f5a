/* The least a launcher can do: find its own directory, start ORVA.Host
 * there with the same arguments, wait, and pass on the exit code. The
 * measure the real launcher is held against. */
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv) {
  static char self[PATH_MAX];
  static char host[PATH_MAX + sizeof "ORVA.Host"];
  if (argc < 1 || realpath("/proc/self/exe", self) == NULL) return 1;
  size_t directory = (size_t)(strrchr(self, '/') - self) + 1;
  memcpy(host, self, directory);
  strcpy(host + directory, "ORVA.Host");
  argv[0] = host;
  pid_t child = vfork();
  if (child == 0) {
    execve(host, argv, environ);
    _exit(127);
  }
  if (child < 0) return 1;
  int status;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

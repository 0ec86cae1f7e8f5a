/* A host that does nothing: exits 0 at once, or first sleeps for the
 * number of seconds given as its first argument. */
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc > 1) sleep((unsigned)atoi(argv[1]));
  return 0;
}

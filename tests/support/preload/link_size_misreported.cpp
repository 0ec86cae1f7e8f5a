// Preloaded into a program to play a file system that misreports the size
// of its symbolic links: fstat of a link gives the size in
// TEST_LINK_SIZE (a decimal number) instead of the length of its target.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

extern "C" int fstat(int descriptor, struct stat* status) {
  using Fstat = int (*)(int, struct stat*);
  static const Fstat real = reinterpret_cast<Fstat>(::dlsym(RTLD_NEXT, "fstat"));
  const int result = real(descriptor, status);
  const char* size = ::getenv("TEST_LINK_SIZE");
  if (result == 0 && size != nullptr && S_ISLNK(status->st_mode)) {
    status->st_size = static_cast<off_t>(::strtoll(size, nullptr, 10));
  }
  return result;
}

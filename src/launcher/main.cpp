#include <signal.h>

#include "launcher/Program.h"

int main(int argc, char** argv) {
  // A host writing into a pipe whose reader has gone gets EPIPE instead of
  // dying; an ignored signal stays ignored across execve, so the host
  // inherits this.
  ::signal(SIGPIPE, SIG_IGN);
  using namespace ombrelux::launcher;
  try {
    return Program::Main(CommandLineArguments(argc, argv));
  } catch (...) {
    // Only an error of the launch-failure report itself gets here (memory
    // exhausted): no second record, nothing on the streams, a failed launch.
    return 1;
  }
}

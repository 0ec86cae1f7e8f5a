#include <signal.h>

#include "launcher/Program.h"

int main(int argc, char** argv) {
  // A host writing into a pipe whose reader has gone gets EPIPE instead of
  // dying; an ignored signal stays ignored across execve, so the host
  // inherits this.
  ::signal(SIGPIPE, SIG_IGN);
  using namespace ombrelux::launcher;
  return Program::Main(CommandLineArguments(argc, argv));
}

#pragma once

#include <string>
#include <string_view>

#include "launcher/FileDescriptor.h"

namespace ombrelux::launcher {

// The log directory: its absolute, normalised path, and the folder itself,
// held open so that the file is opened in the very folder that was checked.
struct OpenedLogDirectory {
  std::string path;
  FileDescriptor folder;
};

// Creates every missing folder of the log directory and opens it. A relative
// directory is made absolute by its text against the working directory (as
// getcwd gives it), but it is reached from the working directory itself: up
// by ".." to the folder it shares with the base (the folder that holds ORVA),
// then down by name; an absolute one from "/". One name at a time
// (TrustedWalk): a folder on the way is used whoever owns it, the three
// levels (ORVA, logs, app) only when they belong to the effective user or
// root, and a link only when it does. Failures raise the error kind of their
// number (ThrowSystemError); something other than a folder at the log
// directory's place raises an input/output error.
OpenedLogDirectory OpenLogDirectory(std::string_view logDirectory);

}  // namespace ombrelux::launcher

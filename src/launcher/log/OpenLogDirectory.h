#pragma once

#include <string>

#include "launcher/FileDescriptor.h"

namespace ombrelux::launcher {

enum class LevelCreation { kCreateMissing, kExistingOnly };

// Opens the absolute, normalised log directory. The base folder above its
// three levels (ORVA, logs, app) is taken as it is, links followed, and
// created by its path when missing and creation is asked for; each level
// below it is used only when it belongs to the effective user or to root
// (TrustedWalk). The log directory itself must be a folder. Failures raise
// the error kind of their number (ThrowSystemError); something other than
// a folder at the log directory's place raises an input/output error.
FileDescriptor OpenLogDirectory(const std::string& logDirectory, LevelCreation creation);

}  // namespace ombrelux::launcher

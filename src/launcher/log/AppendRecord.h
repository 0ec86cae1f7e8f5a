#pragma once

#include <string>
#include <string_view>

namespace ombrelux::launcher {

// Appends `record` to the file at `path`, a file directly in the open log
// directory `logDirectory` (descriptor), with one append-mode write
// (continued after short writes), creating the file with mode 0666 less the
// file-creation mask. The file is opened by its name in that folder, not by
// the path. Nothing at the file's place makes it wait, and only what belongs
// to the effective user or root is written (TrustedWalk). The file is closed
// on every path. A failed open or write throws the error kind of its number
// (ThrowSystemError), so a file that would pass its size limit (EFBIG) gives
// ArgumentOutOfRangeError.
void AppendRecord(int logDirectory, const std::string& path, std::string_view record);

}  // namespace ombrelux::launcher

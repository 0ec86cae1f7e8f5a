#pragma once

#include <string>
#include <string_view>

namespace ombrelux::launcher {

// Appends `record` to the file at `path` with one append-mode write
// (continued after short writes), creating the file with mode 0666 less the
// file-creation mask. The file is closed on every path. Throws the error
// kinds of ThrowFileSystemError for open, ArgumentOutOfRangeError when the
// file would pass its size limit (EFBIG), InputOutputError for any other
// failed write.
void AppendRecord(const std::string& path, std::string_view record);

}  // namespace ombrelux::launcher

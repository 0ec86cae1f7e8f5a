#include "launcher/SystemErrors.h"

#include <cerrno>
#include <optional>
#include <string_view>

#include "launcher/Errors.h"
#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {

namespace {

enum class Kind { kMissingFile, kMissingDirectory, kPathTooLong, kAccessDenied, kArgumentOutOfRange };

struct ErrorKindRow {
  Kind kind;
  // The text about a path is beforePath, the path, afterPath.
  std::string_view beforePath;
  std::string_view afterPath;
  // Null where the number is taken as a plain input/output error when no path is named.
  const char* withoutPath;
};

// The table, one row per error number with a kind of its own; every other
// number is an input/output error. Written as a switch rather than an array
// of texts, which would cost every start of the launcher its relocations.
std::optional<ErrorKindRow> FindRow(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return ErrorKindRow{Kind::kMissingFile, "Could not find file '", "'.", "Unable to find the specified file."};
    case ENOTDIR:
      return ErrorKindRow{Kind::kMissingDirectory, "Could not find a part of the path '", "'.", nullptr};
    case EACCES:
      return ErrorKindRow{Kind::kAccessDenied, "Access to the path '", "' is denied.", "Access to the path is denied."};
    case EPERM:
    case EISDIR:
      return ErrorKindRow{Kind::kAccessDenied, "Access to the path '", "' is denied.", nullptr};
    case ENAMETOOLONG:
      return ErrorKindRow{Kind::kPathTooLong, "The path '", "' is too long, or a component of it is too long.",
                          "The specified file name or path is too long, or a component of the specified path is too "
                          "long."};
    case EFBIG:
      return ErrorKindRow{Kind::kArgumentOutOfRange, "The log file '", "' would exceed the largest size allowed.",
                          nullptr};
    default:
      return std::nullopt;
  }
}

// A missing file in an existing folder, or a missing folder on the way.
bool ParentIsDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;  // the working directory
  return IsDirectory(slash == 0 ? "/" : path.substr(0, slash).c_str());
}

[[noreturn]] void Throw(Kind kind, std::string text, int errorNumber) {
  switch (kind) {
    case Kind::kMissingFile:
      throw MissingFileError(std::move(text), errorNumber);
    case Kind::kMissingDirectory:
      throw MissingDirectoryError(std::move(text), errorNumber);
    case Kind::kPathTooLong:
      throw PathTooLongError(std::move(text), errorNumber);
    case Kind::kAccessDenied:
      throw AccessDeniedError(std::move(text), errorNumber);
    case Kind::kArgumentOutOfRange:
      throw ArgumentOutOfRangeError(std::move(text), errorNumber);
  }
  throw InputOutputError(std::move(text), errorNumber);
}

}  // namespace

void ThrowSystemError(int errorNumber, const std::string& path) {
  std::optional<ErrorKindRow> row = FindRow(errorNumber);
  if (!row) throw InputOutputError(SystemMessage(errorNumber) + " : '" + path + "'", errorNumber);
  if (errorNumber == ENOENT && !ParentIsDirectory(path)) row = FindRow(ENOTDIR);
  std::string text;
  text.reserve(row->beforePath.size() + path.size() + row->afterPath.size());
  text.append(row->beforePath).append(path).append(row->afterPath);
  Throw(row->kind, std::move(text), errorNumber);
}

void ThrowSystemError(int errorNumber) {
  const std::optional<ErrorKindRow> row = FindRow(errorNumber);
  if (!row || row->withoutPath == nullptr) throw InputOutputError(SystemMessage(errorNumber), errorNumber);
  Throw(row->kind, row->withoutPath, errorNumber);
}

}  // namespace ombrelux::launcher

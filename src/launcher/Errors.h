#pragma once

#include <exception>
#include <string>

namespace ombrelux::launcher {

// Every error the launcher raises is one of these kinds. A sub-kind derives
// from its kind, so catching a kind catches its sub-kinds too. FullName() is
// written into launch-failure records and must never change.
class LauncherError : public std::exception {
 public:
  explicit LauncherError(std::string text, int errorNumber = 0);
  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& Text() const noexcept { return text_; }
  // The system's error number behind the error, or 0 when there is none.
  int ErrorNumber() const noexcept { return errorNumber_; }
  virtual const char* FullName() const noexcept = 0;

 private:
  std::string text_;
  int errorNumber_;
};

class InputOutputError : public LauncherError {
 public:
  using LauncherError::LauncherError;
  const char* FullName() const noexcept override;
};

class MissingFileError : public InputOutputError {
 public:
  using InputOutputError::InputOutputError;
  const char* FullName() const noexcept override;
};

class MissingDirectoryError : public InputOutputError {
 public:
  using InputOutputError::InputOutputError;
  const char* FullName() const noexcept override;
};

class PathTooLongError : public InputOutputError {
 public:
  using InputOutputError::InputOutputError;
  const char* FullName() const noexcept override;
};

class AccessDeniedError : public LauncherError {
 public:
  using LauncherError::LauncherError;
  const char* FullName() const noexcept override;
};

class UnsupportedOperationError : public LauncherError {
 public:
  using LauncherError::LauncherError;
  const char* FullName() const noexcept override;
};

class InvalidArgumentError : public LauncherError {
 public:
  using LauncherError::LauncherError;
  const char* FullName() const noexcept override;
};

class ArgumentOutOfRangeError : public InvalidArgumentError {
 public:
  using InvalidArgumentError::InvalidArgumentError;
  const char* FullName() const noexcept override;
};

// A failed start of the host; ErrorNumber() is the system's number, or 0
// when the host's path names a directory.
class ProcessStartError : public LauncherError {
 public:
  using LauncherError::LauncherError;
  const char* FullName() const noexcept override;
};

// std::bad_alloc is the out-of-memory error; this is its name and text.
inline constexpr const char* kOutOfMemoryErrorName = "Ombrelux.Launcher.OutOfMemoryError";
inline constexpr const char* kOutOfMemoryErrorText = "There is not enough memory to continue.";

// Any other standard exception that escapes into a report is named so.
inline constexpr const char* kUnexpectedErrorName = "Ombrelux.Launcher.UnexpectedError";

}  // namespace ombrelux::launcher

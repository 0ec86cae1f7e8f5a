#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "launcher/FileDescriptor.h"
#include "launcher/log/RecordInstant.h"

namespace ombrelux::launcher {

// The day's log file: its absolute path, and the log directory that holds
// it, open since it was created and checked.
struct LogFileLocation {
  std::string path;
  FileDescriptor directory;
};

// The failure log: one escaped line per unexpected exit or failed launch,
// appended to the day's file below the user's configuration directory.
// Nothing is kept between calls. Each member is defined in the file of its
// own name in this folder (CreateLogDirectory in CreateLogDirectory.cpp).
class LauncherLog {
 public:
  LauncherLog() = delete;

  // Record format.
  // Doubles backslashes and writes carriage return, line feed and double
  // quote as \r, \n and \"; every other byte passes unchanged.
  static std::string Escape(std::string_view value);
  // The whole record: time stamp, level, category, escaped message and a
  // line feed, as well-formed UTF-8 without a byte-order mark.
  static std::string FormatLogLine(const RecordInstant& instant, std::string_view message);

  // Location. Resolving raises nothing; creating raises only errors of the
  // kinds TryWrite absorbs (and std::bad_alloc).
  static std::string ResolveHomeDirectory();
  static std::string ResolveConfigurationDirectory();
  static std::string ResolveLogDirectory(std::string_view configurationDirectory);
  static std::string CreateLogDirectory(std::string_view logDirectory);
  static std::string GetLogFilePath(std::string_view logDirectory, const RecordInstant& recordInstant);
  static LogFileLocation PrepareLogFilePath(const RecordInstant& recordInstant);

  // Appends one record; a failure of the file system ends the attempt
  // quietly, any other error (std::bad_alloc) goes on unchanged.
  static void TryWrite(std::string_view message);

  // The two reports of a run.
  static void TryWriteUnexpectedExit(int exitCode);
  static void TryWriteLaunchFailure(const std::exception& exception);
};

}  // namespace ombrelux::launcher

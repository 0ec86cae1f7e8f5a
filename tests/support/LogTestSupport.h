#pragma once

// What the failure-log tests need beyond the generic fixtures: reading the
// log's records back.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace ombrelux::launcher::logtest {

// The content of the one log file in `logDirectory`, or "" when there is none.
inline std::string ReadOnlyLogFile(const std::string& logDirectory) {
  const std::vector<std::string> names = testing::FolderEntries(logDirectory);
  return names.size() == 1 ? testing::ReadFile(logDirectory + "/" + names[0]) : std::string();
}

// Reads an escaped message back: the inverse of LauncherLog::Escape.
// Gives nullopt for a text that Escape cannot have produced.
inline std::optional<std::string> Unescape(const std::string& escaped) {
  std::string message;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\r' || c == '\n') return std::nullopt;
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      message += c;
      continue;
    }
    if (++i == escaped.size()) return std::nullopt;
    switch (escaped[i]) {
      case '\\': message += '\\'; break;
      case 'r': message += '\r'; break;
      case 'n': message += '\n'; break;
      case '"': message += '"'; break;
      default: return std::nullopt;
    }
  }
  return message;
}

// Splits a record into its time stamp and its escaped message; nullopt when
// the record is not one whole line of the log's format.
struct ParsedRecord {
  std::string timeStamp;
  std::string escapedMessage;
};

inline std::optional<ParsedRecord> ParseRecord(const std::string& line) {
  static const std::string kMiddle = " level=Critical category=\"Ombrelux.Launcher\" message=\"";
  if (line.size() < 33 + kMiddle.size() + 2 || line.compare(33, kMiddle.size(), kMiddle) != 0) return std::nullopt;
  if (line.substr(line.size() - 2) != "\"\n") return std::nullopt;
  if (line.find('\n') != line.size() - 1) return std::nullopt;
  return ParsedRecord{line.substr(0, 33), line.substr(33 + kMiddle.size(), line.size() - 35 - kMiddle.size())};
}

// True for 33 characters shaped like 2025-03-01T09:04:05.0123456+01:00.
inline bool HasTimeStampShape(const std::string& text) {
  const std::string shape = "dddd-dd-ddTdd:dd:dd.ddddddd+dd:dd";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = text[i];
    const bool fits = shape[i] == 'd'   ? c >= '0' && c <= '9'
                      : shape[i] == '+' ? c == '+' || c == '-'
                                        : c == shape[i];
    if (!fits) return false;
  }
  return true;
}

// Splits a file's content after each line feed.
inline std::vector<std::string> SplitRecords(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    end = end == std::string::npos ? content.size() : end + 1;
    lines.push_back(content.substr(at, end - at));
    at = end;
  }
  return lines;
}

}  // namespace ombrelux::launcher::logtest

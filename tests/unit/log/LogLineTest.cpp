#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogTestSupport.h"
#include "launcher/log/LauncherLog.h"
#include "launcher/log/WellFormedUtf8.h"

namespace ombrelux::launcher {
namespace {

using namespace std::string_literals;
using logtest::ParseRecord;
using logtest::Unescape;

TEST(Escape, ReplacesBackslashCarriageReturnLineFeedAndQuoteOnly) {
  struct Case {
    std::string message;
    std::string escaped;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"path \"a\\b\"\r\nend", "path \\\"a\\\\b\\\"\\r\\nend"},
      {"\\n", "\\\\n"},  // already looks escaped: escaped again
      {"ends with \\", "ends with \\\\"},
      {"\r\n", "\\r\\n"},
      {"tab\tnul\0del\x7F"s, "tab\tnul\0del\x7F"s},
      {"it's \xC3\xA9 \xE2\x80\xA8 \xC2\x85", "it's \xC3\xA9 \xE2\x80\xA8 \xC2\x85"},  // é, U+2028, U+0085
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LauncherLog::Escape(c.message), c.escaped) << c.message;
  }
}

TEST(Escape, EveryByteReadsBackExactly) {
  std::string message;
  for (int byte = 0; byte < 0x80; ++byte) message += static_cast<char>(byte);
  message += message;
  EXPECT_EQ(Unescape(LauncherLog::Escape(message)), message);
}

TEST(LogLine, HasTheExactBytesOfTheRecord) {
  // 2025-03-01T08:04:05.0123456 UTC, one hour east.
  const RecordInstant instant{638764130450123456, 60};
  EXPECT_EQ(LauncherLog::FormatLogLine(instant, "ORVA.Host exited unexpectedly. ExitCode=3."),
            "2025-03-01T09:04:05.0123456+01:00 level=Critical category=\"Ombrelux.Launcher\" "
            "message=\"ORVA.Host exited unexpectedly. ExitCode=3.\"\n");
  EXPECT_EQ(LauncherLog::FormatLogLine(instant, "path \"a\\b\"\r\nend"),
            "2025-03-01T09:04:05.0123456+01:00 level=Critical category=\"Ombrelux.Launcher\" "
            "message=\"path \\\"a\\\\b\\\"\\r\\nend\"\n");
  EXPECT_EQ(LauncherLog::FormatLogLine(instant, ""),
            "2025-03-01T09:04:05.0123456+01:00 level=Critical category=\"Ombrelux.Launcher\" message=\"\"\n");
}

TEST(LogLine, LongMessageWithControlCharactersStaysOneLineAndReadsBack) {
  std::string message;
  std::mt19937 random(7);
  while (message.size() < 100'000) {
    const int pick = static_cast<int>(random() % 6);
    message += pick == 0 ? '\n' : pick == 1 ? '\r' : pick == 2 ? '"' : pick == 3 ? '\\'
                                             : static_cast<char>(random() % 0x80);
  }
  const std::string line = LauncherLog::FormatLogLine(RecordInstant{638764130450123456, 0}, message);
  const auto record = ParseRecord(line);
  ASSERT_TRUE(record);
  EXPECT_EQ(Unescape(record->escapedMessage), message);
  EXPECT_EQ(line.find('\r'), std::string::npos);
}

std::string WellFormed(std::string_view bytes) {
  std::string out;
  AppendWellFormedUtf8(out, bytes);
  return out;
}

TEST(WellFormedUtf8, ReplacesEachMaximalIllFormedSubpartOnce) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"\xC3\xA9", "\xC3\xA9"},                          // é
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // U+1F600
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF"},                  // U+FEFF inside a text stays
      {"\xED\xA0\x80", r + r + r},                       // a surrogate, U+D800
      {"\xED\xBF\xBF", r + r + r},                       // U+DFFF
      {"\xED\xA0\xBD\xED\xB8\x80", r + r + r + r + r + r},  // a surrogate pair in UTF-8 form
      {"\xC0\xAF", r + r},                               // overlong "/"
      {"\xE0\x80\xAF", r + r + r},                       // overlong
      {"\xF4\x90\x80\x80", r + r + r + r},               // above U+10FFFF
      {"\xE2\x82", r},                                   // cut short at the end
      {"\xF0\x9F\x98" "a", r + "a"},                     // cut short before ASCII
      {"\x80\xBF", r + r},                               // lone continuation bytes
      {"\xFF\xFE", r + r},
      // Unicode's own example of maximal subparts.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WellFormed(c.bytes), c.expected);
  }
}

// ICU's conversion with a substitution character replaces maximal subparts
// too; it serves as the oracle over short sequences of the bytes that
// matter at the edges of the UTF-8 ranges, and over random bytes.
std::string ThroughIcu(const std::string& bytes) {
  std::vector<UChar> units(bytes.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::string out(bytes.size() * 3 + 1, '\0');
  int32_t outLength = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLength, units.data(), length, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(outLength));
  return out;
}

TEST(WellFormedUtf8, AgreesWithIcuOnEdgeBytesAndRandomBytes) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  int mismatches = 0;
  auto check = [&](const std::string& bytes) {
    if (WellFormed(bytes) != ThroughIcu(bytes) && ++mismatches <= 5) ADD_FAILURE() << "mismatch on " << bytes;
  };
  for (unsigned char a : edges)
    for (unsigned char b : edges)
      for (unsigned char c : edges)
        for (unsigned char d : edges) check({char(a), char(b), char(c), char(d)});
  std::mt19937 random(11);
  for (int i = 0; i < 20'000; ++i) {
    std::string bytes(random() % 16, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 3 == 0 ? edges[random() % sizeof edges] : random());
    check(bytes);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(LogLine, IllFormedBytesInTheMessageBecomeReplacementCharacters) {
  const std::string line = LauncherLog::FormatLogLine(RecordInstant{638764130450123456, 0}, "a\xED\xA0\x80\"\xC3");
  const auto record = ParseRecord(line);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->escapedMessage, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\\\"\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ombrelux::launcher

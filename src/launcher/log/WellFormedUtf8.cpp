#include "launcher/log/WellFormedUtf8.h"

#include <cstdint>

namespace ombrelux::launcher {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Number of bytes of the sequence that `lead` begins, and the range of the
// byte after it; 0 for a byte that begins no well-formed sequence.
struct LeadRule {
  int length;
  uint8_t secondLow;
  uint8_t secondHigh;
};

constexpr LeadRule RuleFor(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};  // no overlong forms
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

bool InRange(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

}  // namespace

void AppendWellFormedUtf8(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const uint8_t lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const LeadRule rule = RuleFor(lead);
    // Count how many bytes from i still belong to a well-formed prefix.
    std::size_t taken = 1;
    if (rule.length > 0 && i + 1 < size &&
        InRange(static_cast<uint8_t>(bytes[i + 1]), rule.secondLow, rule.secondHigh)) {
      taken = 2;
      while (taken < static_cast<std::size_t>(rule.length) && i + taken < size &&
             InRange(static_cast<uint8_t>(bytes[i + taken]), 0x80, 0xBF)) {
        ++taken;
      }
    }
    if (rule.length > 0 && taken == static_cast<std::size_t>(rule.length)) {
      out.append(bytes.substr(i, taken));
    } else {
      out.append(kReplacement);  // one for the whole maximal subpart
    }
    i += taken;
  }
}

}  // namespace ombrelux::launcher

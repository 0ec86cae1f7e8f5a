// Any bytes as a zone file, and as a footer rule: parsing and answering must
// neither crash, nor read out of bounds, nor overflow, nor hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "launcher/log/zone/TzifData.h"

namespace {

using namespace ombrelux::launcher;

// Instants that matter to any zone, and some taken from the input itself.
void Probe(const auto& rules, const uint8_t* data, std::size_t size) {
  const int64_t fixed[] = {INT64_MIN, INT64_MIN + 1, -62'135'596'800, -1, 0, 1'750'000'000, 253'402'300'799, INT64_MAX};
  for (const int64_t t : fixed) OffsetAt(rules, t);
  for (std::size_t at = 0; at + 8 <= size && at < 64; at += 8) {
    int64_t t = 0;
    std::memcpy(&t, data + at, 8);
    OffsetAt(rules, t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (const std::optional<ZoneRules> rules = ParseTzif(std::span(data, size))) {
    Probe(*rules, data, size);
    // The stored transitions must come out strictly ascending, one offset each.
    if (rules->transitionTimes.size() != rules->transitionOffsets.size()) __builtin_trap();
    for (std::size_t i = 1; i < rules->transitionTimes.size(); ++i) {
      if (rules->transitionTimes[i - 1] >= rules->transitionTimes[i]) __builtin_trap();
    }
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<PosixTzRule> rule = ParsePosixTzRule(text)) Probe(*rule, data, size);
  return 0;
}

#include <gtest/gtest.h>

#include "unit/log/zone/TzifBuilder.h"
#include "launcher/log/zone/TzifData.h"
#include "launcher/log/zone/ZoneFile.h"

namespace ombrelux::launcher {
namespace {

// Offsets at instants around two transitions (at 1000 and 2000), for files
// that differ in one respect each.
TEST(TzifData, OffsetsBeforeBetweenAndAfterTheStoredTransitions) {
  const std::vector<TzifType> types = {{3600, true}, {-18000, false}, {-14400, true}};
  struct Case {
    const char* what;
    TzifSpec spec;
    std::vector<std::pair<int64_t, int32_t>> expected;  // instant, offset
  } cases[] = {
      // Before the first transition: time type 0, even a daylight one.
      {"version 2 with footer",
       {'2', {1000, 2000}, {1, 2}, types, "AAA7"},
       {{INT64_MIN, 3600}, {999, 3600}, {1000, -18000}, {1999, -18000}, {2000, -14400}, {2001, -25200}}},
      {"version 3", {'3', {1000, 2000}, {1, 2}, types, "AAA7"}, {{999, 3600}, {2000, -14400}, {2001, -25200}}},
      {"version 1 has no footer", {'\0', {1000, 2000}, {1, 2}, types, ""}, {{999, 3600}, {1500, -18000}, {INT64_MAX, -14400}}},
      {"empty footer: the last type holds", {'2', {1000, 2000}, {1, 2}, types, ""}, {{2001, -14400}}},
      {"footer that is no rule is left out", {'2', {1000, 2000}, {1, 2}, types, "CET-1CEST"}, {{1500, -18000}, {2001, -14400}}},
      {"no transitions: the footer holds throughout", {'2', {}, {}, types, "AAA-2"}, {{INT64_MIN, 7200}, {0, 7200}}},
      {"no transitions, no footer: type 0", {'2', {}, {}, types, ""}, {{0, 3600}}},
  };
  for (const Case& c : cases) {
    const std::optional<ZoneRules> rules = ParseTzif(MakeTzif(c.spec));
    ASSERT_TRUE(rules) << c.what;
    for (const auto& [instant, offset] : c.expected) EXPECT_EQ(OffsetAt(*rules, instant), offset) << c.what << " at " << instant;
  }
}

// One field of an otherwise sound file broken at a time.
TEST(TzifData, RefusesDataWhoseCountsIndicesOrValuesDoNotHold) {
  const TzifSpec sound{'\0', {1000, 2000}, {1, 0}, {{0, false}, {3600, true}}, ""};
  ASSERT_TRUE(ParseTzif(MakeTzif(sound)));
  constexpr std::size_t kCounts = 20;  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
  constexpr std::size_t kTimes = 44, kIndices = 52, kTypes = 54;
  struct Case {
    const char* what;
    std::size_t at;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"magic", 0, {'T', 'Z', 'i', 'g'}},
      {"unknown version", 4, {'5'}},
      {"isutcnt neither 0 nor typecnt", kCounts, {0, 0, 0, 1}},
      {"isstdcnt neither 0 nor typecnt", kCounts + 4, {0, 0, 0, 3}},
      {"leapcnt beyond the data", kCounts + 8, {0, 0, 0, 1}},
      {"timecnt beyond the data", kCounts + 12, {0, 0, 0, 3}},
      {"timecnt of 2^32 - 1", kCounts + 12, {0xff, 0xff, 0xff, 0xff}},
      {"typecnt of 0", kCounts + 16, {0, 0, 0, 0}},
      {"typecnt of 2^32 - 1", kCounts + 16, {0xff, 0xff, 0xff, 0xff}},
      {"charcnt of 0", kCounts + 20, {0, 0, 0, 0}},
      {"charcnt of 2^32 - 1", kCounts + 20, {0xff, 0xff, 0xff, 0xff}},
      {"transitions not ascending", kTimes + 4, {0, 0, 0x03, 0xe8}},
      {"type index out of range", kIndices, {2}},
      {"offset of -2^31", kTypes, {0x80, 0, 0, 0}},
      {"isdst neither 0 nor 1", kTypes + 4, {2}},
      {"designation index beyond the characters", kTypes + 5, {4}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = MakeTzif(sound);
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    EXPECT_FALSE(ParseTzif(bytes)) << c.what;
  }
}

TEST(TzifData, ADamagedSixtyFourBitPartFallsBackToTheThirtyTwoBitPart) {
  TzifSpec spec{'2', {1000, 2000}, {1, 0}, {{0, false}, {3600, true}}, "AAA-5"};
  std::vector<unsigned char> bytes = MakeTzif(spec);
  const std::size_t v1Size = 44 + 2 * 5 + 2 * 6 + 4;
  bytes[v1Size + 44 + 2 * 8] = 9;  // first type index of the 64-bit part
  const std::optional<ZoneRules> rules = ParseTzif(bytes);
  ASSERT_TRUE(rules);
  EXPECT_FALSE(rules->footer);
  EXPECT_EQ(OffsetAt(*rules, 1500), 3600);
  EXPECT_EQ(OffsetAt(*rules, 2500), 0);
}

// Every prefix of a real zone file, and every byte of it changed, is either
// refused or read into rules that answer; never a crash or an over-read
// (the sanitizer build checks the latter).
TEST(TzifData, EveryPrefixAndEveryAlteredByteOfARealFileIsSafe) {
  const std::vector<unsigned char> berlin = ReadZoneFile("/usr/share/zoneinfo/Europe/Berlin").bytes;
  ASSERT_FALSE(berlin.empty()) << "the tz database (tzdata) is not installed";
  const std::optional<ZoneRules> whole = ParseTzif(berlin);
  ASSERT_TRUE(whole && whole->footer);
  const int64_t probes[] = {INT64_MIN, -5'000'000'000, 0, 1'750'000'000, 4'000'000'000, INT64_MAX};
  int64_t sum = 0;  // keeps the answers from being optimised away
  std::size_t withFooter = 0;
  for (std::size_t size = 0; size < berlin.size(); ++size) {
    const std::optional<ZoneRules> rules = ParseTzif(std::span(berlin.data(), size));
    if (!rules) continue;
    withFooter += rules->footer.has_value();
    for (const int64_t t : probes) sum += OffsetAt(*rules, t);
  }
  // The footer's closing line feed is its last byte: no shorter prefix has it.
  EXPECT_EQ(withFooter, 0u);
  for (std::size_t at = 0; at < berlin.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xff}) {
      std::vector<unsigned char> bytes = berlin;
      bytes[at] ^= flip;
      const std::optional<ZoneRules> rules = ParseTzif(bytes);
      if (!rules) continue;
      for (const int64_t t : probes) sum += OffsetAt(*rules, t);
    }
  }
  EXPECT_NE(sum, INT64_MIN);
}

}  // namespace
}  // namespace ombrelux::launcher

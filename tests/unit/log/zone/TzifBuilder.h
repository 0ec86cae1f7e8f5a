/*
 * Builds TZif images for tests. Each block has a 20-byte header, six 4-byte counts (leap seconds,
 * UT and standard indicators all zero) and then the data. Every type names the same four
 * designation characters at index 0. A version byte of zero stops after the first block, as a
 * version 1 file does.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes small TZif files for tests: the same transitions in the 32-bit
// block and, from version 2 on, in the 64-bit block, then the footer.
struct TzifType {
  int32_t offset;
  bool isDst;
};

struct TzifSpec {
  char version = '2';
  std::vector<int64_t> times;
  std::vector<uint8_t> indices;
  std::vector<TzifType> types;
  std::string footer;
};

inline void PutBigEndian(std::vector<unsigned char>& out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void PutText(std::vector<unsigned char>& out, const std::string& text) {
  for (const char c : text) out.push_back(static_cast<unsigned char>(c));
}

inline void PutTzifBlock(std::vector<unsigned char>& out, const TzifSpec& spec, int timeSize) {
  PutText(out, "TZif");
  out.push_back(static_cast<unsigned char>(spec.version));
  // Fifteen reserved zero bytes bring the header to 20 bytes, so the counts start at byte 20.
  for (int i = 0; i < 15; ++i) out.push_back(0);
  // The charcnt of 4 covers "ABC" and its terminating NUL.
  const uint64_t counts[] = {0, 0, 0, spec.times.size(), spec.types.size(), 4};
  for (const uint64_t count : counts) PutBigEndian(out, count, 4);
  // Two's complement; with timeSize 4 only the low 32 bits are kept.
  for (const int64_t t : spec.times) PutBigEndian(out, static_cast<uint64_t>(t), timeSize);
  for (const uint8_t index : spec.indices) out.push_back(index);
  for (const TzifType& type : spec.types) {
    PutBigEndian(out, static_cast<uint32_t>(type.offset), 4);
    out.push_back(type.isDst ? 1 : 0);
    out.push_back(0);
  }
  // The length 4 keeps the NUL.
  PutText(out, std::string("ABC", 4));
}

inline std::vector<unsigned char> MakeTzif(const TzifSpec& spec) {
  std::vector<unsigned char> out;
  PutTzifBlock(out, spec, 4);
  if (spec.version == '\0') return out;
  PutTzifBlock(out, spec, 8);
  out.push_back('\n');
  PutText(out, spec.footer);
  out.push_back('\n');
  return out;
}

#include "launcher/log/zone/TzifData.h"

#include <string_view>

namespace ombrelux::launcher {

namespace {

// Reads big-endian fields front to back and never past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  uint64_t Remaining() const { return bytes_.size() - at_; }

  std::optional<std::span<const unsigned char>> Take(uint64_t count) {
    if (count > Remaining()) return std::nullopt;
    const std::span<const unsigned char> part = bytes_.subspan(at_, static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return part;
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

uint64_t BigEndian(std::span<const unsigned char> bytes) {
  uint64_t value = 0;
  for (const unsigned char b : bytes) value = value << 8 | b;
  return value;
}

// The two's complement value of a 4- or 8-byte field.
int64_t SignedBigEndian(std::span<const unsigned char> bytes) {
  const uint64_t value = BigEndian(bytes);
  if (bytes.size() == 4) return static_cast<int32_t>(static_cast<uint32_t>(value));
  return static_cast<int64_t>(value);
}

struct Header {
  char version;
  uint64_t isUtCount, isStdCount, leapCount, timeCount, typeCount, charCount;
};

// header = "TZif" version(1) unused(15) six 4-byte counts
std::optional<Header> ReadHeader(ByteReader& reader) {
  const auto bytes = reader.Take(44);
  if (!bytes) return std::nullopt;
  const std::span<const unsigned char> b = *bytes;
  if (std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "TZif") return std::nullopt;
  Header header{};
  header.version = static_cast<char>(b[4]);
  if (header.version != '\0' && (header.version < '2' || header.version > '4')) return std::nullopt;
  uint64_t* const counts[] = {&header.isUtCount,  &header.isStdCount, &header.leapCount,
                              &header.timeCount,  &header.typeCount,  &header.charCount};
  for (std::size_t i = 0; i < 6; ++i) *counts[i] = BigEndian(b.subspan(20 + 4 * i, 4));
  return header;
}

// The size of the data block after `header` with times of `timeSize` bytes;
// each count is below 2^32, so the sum cannot overflow.
uint64_t BlockSize(const Header& header, uint64_t timeSize) {
  return header.timeCount * (timeSize + 1) + header.typeCount * 6 + header.charCount +
         header.leapCount * (timeSize + 4) + header.isStdCount + header.isUtCount;
}

// block = transition times, their type indices, local time types
//         (utoff(4) isdst(1) desigidx(1)), designations, leap-second
//         records, standard/wall and UT/local indicators
std::optional<ZoneRules> ReadBlock(const Header& header, std::span<const unsigned char> block, uint64_t timeSize) {
  if (header.typeCount == 0 || header.charCount == 0) return std::nullopt;
  if (header.isStdCount != 0 && header.isStdCount != header.typeCount) return std::nullopt;
  if (header.isUtCount != 0 && header.isUtCount != header.typeCount) return std::nullopt;
  ByteReader reader(block);
  const auto times = reader.Take(header.timeCount * timeSize);
  const auto indices = reader.Take(header.timeCount);
  const auto types = reader.Take(header.typeCount * 6);
  if (!times || !indices || !types) return std::nullopt;

  // Offsets of the local time types, each checked once.
  std::vector<int32_t> typeOffsets(static_cast<std::size_t>(header.typeCount));
  for (std::size_t i = 0; i < typeOffsets.size(); ++i) {
    const std::span<const unsigned char> type = types->subspan(i * 6, 6);
    const int64_t offset = SignedBigEndian(type.first(4));
    if (offset == INT32_MIN || type[4] > 1 || type[5] >= header.charCount) return std::nullopt;
    typeOffsets[i] = static_cast<int32_t>(offset);
  }

  ZoneRules rules;
  rules.initialOffset = typeOffsets[0];
  rules.transitionTimes.reserve(static_cast<std::size_t>(header.timeCount));
  rules.transitionOffsets.reserve(static_cast<std::size_t>(header.timeCount));
  for (std::size_t i = 0; i < header.timeCount; ++i) {
    const int64_t time = SignedBigEndian(times->subspan(i * timeSize, static_cast<std::size_t>(timeSize)));
    const unsigned char index = (*indices)[i];
    if (index >= typeOffsets.size()) return std::nullopt;
    if (!rules.transitionTimes.empty() && time <= rules.transitionTimes.back()) return std::nullopt;
    rules.transitionTimes.push_back(time);
    rules.transitionOffsets.push_back(typeOffsets[index]);
  }
  return rules;
}

// footer = "\n" rule "\n"; an empty rule stands for none.
std::optional<PosixTzRule> ReadFooter(ByteReader& reader) {
  const uint64_t remaining = reader.Remaining();
  const auto rest = reader.Take(remaining);
  if (!rest || rest->empty() || (*rest)[0] != '\n') return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(rest->data()) + 1, rest->size() - 1);
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  return ParsePosixTzRule(text.substr(0, end));
}

}  // namespace

std::optional<ZoneRules> ParseTzif(std::span<const unsigned char> bytes) {
  ByteReader reader(bytes);
  const std::optional<Header> header = ReadHeader(reader);
  if (!header) return std::nullopt;
  const auto block = reader.Take(BlockSize(*header, 4));
  if (!block) return std::nullopt;

  // Version 2 and later repeat the data with 64-bit times, then a footer;
  // the 32-bit part is decoded only when that second part is unusable.
  if (header->version != '\0') {
    const std::optional<Header> wideHeader = ReadHeader(reader);
    const auto wideBlock =
        wideHeader && wideHeader->version >= '2' ? reader.Take(BlockSize(*wideHeader, 8)) : std::nullopt;
    std::optional<ZoneRules> wideRules = wideBlock ? ReadBlock(*wideHeader, *wideBlock, 8) : std::nullopt;
    if (wideRules) {
      wideRules->footer = ReadFooter(reader);
      return wideRules;
    }
  }
  return ReadBlock(*header, *block, 4);
}

}  // namespace ombrelux::launcher

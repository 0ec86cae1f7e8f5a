#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ombrelux::launcher {

// The POSIX TZ rule that a zone file's footer carries for every instant after
// its last stored transition, for example "CET-1CEST,M3.5.0,M10.5.0/3".
// Offsets here are seconds east of UTC (the text counts west positive).
struct PosixTzRule {
  // The day of a year on which daylight saving time starts or ends.
  struct Date {
    enum class Kind : uint8_t {
      Julian,        // Jn: day 1 to 365, February 29 never counted
      ZeroBased,     // n: day 0 to 365, February 29 counted in leap years
      MonthWeekDay,  // Mm.w.d: weekday d of week w (5 = last) of month m
    };
    Kind kind = Kind::ZeroBased;
    int16_t day = 0;     // Julian and ZeroBased
    int8_t month = 0;    // 1 to 12
    int8_t week = 0;     // 1 to 5
    int8_t weekday = 0;  // 0 (Sunday) to 6
  };
  // A change of time: a date and the local wall-clock time of day at which
  // it happens, in seconds, -167 to +167 hours.
  struct Change {
    Date date;
    int32_t time = 2 * 3600;
  };

  int32_t standardOffset = 0;
  bool hasDaylightTime = false;
  int32_t daylightOffset = 0;
  Change start;  // in standard time
  Change end;    // in daylight saving time
};

// Parses a whole rule text; nothing when it is not a rule, or names daylight
// saving time without saying when it starts and ends.
std::optional<PosixTzRule> ParsePosixTzRule(std::string_view text);

// The offset in seconds east of UTC that the rule gives at an instant in
// seconds since 1970-01-01T00:00:00 UTC. Any instant is accepted.
int32_t OffsetAt(const PosixTzRule& rule, int64_t unixSeconds);

}  // namespace ombrelux::launcher

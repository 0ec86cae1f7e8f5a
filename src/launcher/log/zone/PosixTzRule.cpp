#include "launcher/log/zone/PosixTzRule.h"

#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
// The Gregorian calendar, weekdays included, repeats every 400 years.
constexpr int64_t kSecondsPer400Years = 146'097 * kSecondsPerDay;

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  char Take() { return text_[at_++]; }
  bool Skip(char c) {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// number = digit+, at most maxValue
std::optional<int> Number(Cursor& cursor, int maxValue) {
  if (!IsDigit(cursor.Peek())) return std::nullopt;
  int value = 0;
  while (IsDigit(cursor.Peek())) {
    value = value * 10 + (cursor.Take() - '0');
    if (value > maxValue) return std::nullopt;
  }
  return value;
}

// name = alpha{3,} | "<" (alnum | "+" | "-"){3,} ">"
bool Name(Cursor& cursor) {
  int length = 0;
  if (cursor.Skip('<')) {
    while (IsAlpha(cursor.Peek()) || IsDigit(cursor.Peek()) || cursor.Peek() == '+' || cursor.Peek() == '-') {
      cursor.Take();
      ++length;
    }
    return cursor.Skip('>') && length >= 3;
  }
  while (IsAlpha(cursor.Peek())) {
    cursor.Take();
    ++length;
  }
  return length >= 3;
}

// signed-hms = [+|-] hh [":" mm [":" ss]], hh at most maxHours
std::optional<int32_t> SignedHms(Cursor& cursor, int maxHours) {
  const bool negative = cursor.Skip('-');
  if (!negative) cursor.Skip('+');
  const std::optional<int> hours = Number(cursor, maxHours);
  if (!hours) return std::nullopt;
  int minutes = 0;
  int seconds = 0;
  if (cursor.Skip(':')) {
    const std::optional<int> m = Number(cursor, 59);
    if (!m) return std::nullopt;
    minutes = *m;
    if (cursor.Skip(':')) {
      const std::optional<int> s = Number(cursor, 59);
      if (!s) return std::nullopt;
      seconds = *s;
    }
  }
  const int32_t value = (*hours * 60 + minutes) * 60 + seconds;
  return negative ? -value : value;
}

// offset = signed-hms with hh 0 to 24, counted west of UTC
std::optional<int32_t> EastOffset(Cursor& cursor) {
  const std::optional<int32_t> west = SignedHms(cursor, 24);
  if (!west) return std::nullopt;
  return -*west;
}

// date = "J" n (1-365) | n (0-365) | "M" m (1-12) "." w (1-5) "." d (0-6)
std::optional<PosixTzRule::Date> Date(Cursor& cursor) {
  PosixTzRule::Date date;
  if (cursor.Skip('J')) {
    const std::optional<int> day = Number(cursor, 365);
    if (!day || *day < 1) return std::nullopt;
    date.kind = PosixTzRule::Date::Kind::Julian;
    date.day = static_cast<int16_t>(*day);
    return date;
  }
  if (cursor.Skip('M')) {
    const std::optional<int> month = Number(cursor, 12);
    if (!month || *month < 1 || !cursor.Skip('.')) return std::nullopt;
    const std::optional<int> week = Number(cursor, 5);
    if (!week || *week < 1 || !cursor.Skip('.')) return std::nullopt;
    const std::optional<int> weekday = Number(cursor, 6);
    if (!weekday) return std::nullopt;
    date.kind = PosixTzRule::Date::Kind::MonthWeekDay;
    date.month = static_cast<int8_t>(*month);
    date.week = static_cast<int8_t>(*week);
    date.weekday = static_cast<int8_t>(*weekday);
    return date;
  }
  const std::optional<int> day = Number(cursor, 365);
  if (!day) return std::nullopt;
  date.kind = PosixTzRule::Date::Kind::ZeroBased;
  date.day = static_cast<int16_t>(*day);
  return date;
}

// change = date ["/" time], time = signed-hms with hh 0 to 167
std::optional<PosixTzRule::Change> Change(Cursor& cursor) {
  PosixTzRule::Change change;
  const std::optional<PosixTzRule::Date> date = Date(cursor);
  if (!date) return std::nullopt;
  change.date = *date;
  if (cursor.Skip('/')) {
    const std::optional<int32_t> time = SignedHms(cursor, 167);
    if (!time) return std::nullopt;
    change.time = *time;
  }
  return change;
}

// The day, as days since 1970-01-01, on which `date` falls in `year`.
int64_t DayInYear(const PosixTzRule::Date& date, int64_t year) {
  const int64_t firstOfYear = DaysFromCivil(year, 1, 1);
  switch (date.kind) {
    case PosixTzRule::Date::Kind::Julian:
      return firstOfYear + date.day - 1 + (IsGregorianLeapYear(year) && date.day >= 60 ? 1 : 0);
    case PosixTzRule::Date::Kind::ZeroBased:
      return firstOfYear + date.day;
    case PosixTzRule::Date::Kind::MonthWeekDay:
      break;
  }
  const int64_t firstOfMonth = DaysFromCivil(year, date.month, 1);
  const int64_t firstOfNextMonth = date.month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, date.month + 1, 1);
  const int64_t weekdayOfFirst = (firstOfMonth % 7 + 11) % 7;  // 1970-01-01 was a Thursday (4)
  int64_t day = firstOfMonth + (date.weekday - weekdayOfFirst + 7) % 7 + (date.week - 1) * 7;
  if (day >= firstOfNextMonth) day -= 7;  // week 5 means the last such weekday
  return day;
}

}  // namespace

// rule = std offset [dst [offset] "," change "," change]
std::optional<PosixTzRule> ParsePosixTzRule(std::string_view text) {
  Cursor cursor(text);
  PosixTzRule rule;
  if (!Name(cursor)) return std::nullopt;
  const std::optional<int32_t> standard = EastOffset(cursor);
  if (!standard) return std::nullopt;
  rule.standardOffset = *standard;
  if (cursor.AtEnd()) return rule;

  if (!Name(cursor)) return std::nullopt;
  rule.hasDaylightTime = true;
  rule.daylightOffset = rule.standardOffset + 3600;
  if (cursor.Peek() != ',') {
    const std::optional<int32_t> daylight = EastOffset(cursor);
    if (!daylight) return std::nullopt;
    rule.daylightOffset = *daylight;
  }
  // Without its dates the rule would leave the changes to each system's own
  // default; zone files always state them.
  if (!cursor.Skip(',')) return std::nullopt;
  const std::optional<PosixTzRule::Change> start = Change(cursor);
  if (!start || !cursor.Skip(',')) return std::nullopt;
  const std::optional<PosixTzRule::Change> end = Change(cursor);
  if (!end || !cursor.AtEnd()) return std::nullopt;
  rule.start = *start;
  rule.end = *end;
  return rule;
}

int32_t OffsetAt(const PosixTzRule& rule, int64_t unixSeconds) {
  if (!rule.hasDaylightTime) return rule.standardOffset;
  // Moved into 1970 to 2369, where nothing below can overflow.
  int64_t instant = unixSeconds % kSecondsPer400Years;
  if (instant < 0) instant += kSecondsPer400Years;
  const int64_t year = CivilFromDays(instant / kSecondsPerDay).year;

  // A change may lie up to about a week outside its own year (times up to
  // 167 hours), so the changes of the two years before and the year after
  // are weighed too. The last change at or before the instant decides; of
  // changes at the same moment the later listed wins, so that a daylight
  // saving time that ends as the next one starts lasts all year.
  bool daylight = false;
  int64_t latest = INT64_MIN;
  for (int64_t y = year - 2; y <= year + 1; ++y) {
    const int64_t startsAt = DayInYear(rule.start.date, y) * kSecondsPerDay + rule.start.time - rule.standardOffset;
    const int64_t endsAt = DayInYear(rule.end.date, y) * kSecondsPerDay + rule.end.time - rule.daylightOffset;
    if (startsAt <= instant && startsAt >= latest) {
      latest = startsAt;
      daylight = true;
    }
    if (endsAt <= instant && endsAt >= latest) {
      latest = endsAt;
      daylight = false;
    }
  }
  return daylight ? rule.daylightOffset : rule.standardOffset;
}

}  // namespace ombrelux::launcher

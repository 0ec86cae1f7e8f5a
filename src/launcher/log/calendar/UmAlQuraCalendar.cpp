#include "launcher/log/calendar/UmAlQuraCalendar.h"

#include <algorithm>
#include <iterator>

#include "launcher/log/calendar/UmAlQuraTable.h"

namespace ombrelux::launcher {

static_assert(std::size(umalqura::kLongMonths) == umalqura::kLastYear - umalqura::kFirstYear + 1 &&
              std::size(umalqura::kYearStarts) == std::size(umalqura::kLongMonths) + 1);

// The Um al-Qura months follow published astronomical tables, not a rule: the
// year is looked up among the tabled year starts, the month walked from the
// year's 29/30-day bits.
std::optional<CalendarDate> UmAlQuraDateFromDays(int64_t dayNumber) {
  using namespace umalqura;
  const int64_t offset = dayNumber - kFirstDay;
  if (offset < 0 || offset >= std::end(kYearStarts)[-1]) return std::nullopt;
  const auto next = std::upper_bound(std::begin(kYearStarts), std::end(kYearStarts), offset);  // the year after
  const auto index = std::distance(std::begin(kYearStarts), next) - 1;                           // [0, 182]
  int day = static_cast<int>(offset - kYearStarts[index]);                                        // [0, 354]
  const auto monthLength = [bits = kLongMonths[index]](int month) { return 29 + ((bits >> (month - 1)) & 1); };
  int month = 1;
  while (day >= monthLength(month)) {
    day -= monthLength(month);
    ++month;  // [1, 12]
  }
  return CalendarDate{kFirstYear + index, month, day + 1};
}

}  // namespace ombrelux::launcher

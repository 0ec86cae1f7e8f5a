#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "launcher/log/calendar/CalendarDate.h"
#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {

// The first day of the Meiji era, where the file-name date's Japanese
// calendar begins.
inline constexpr int64_t kFirstJapaneseDay = DaysFromCivil(1868, 9, 8);

// The date of a serial day number in the Japanese calendar: the year within
// the era that holds the day, counted from 1 in the Gregorian year the era
// began, and the Gregorian month and day. eraStartDays are the serial day
// numbers on which the eras begin, ascending, the first kFirstJapaneseDay.
// Empty before the first era.
std::optional<CalendarDate> JapaneseDateFromDays(int64_t dayNumber, std::span<const int64_t> eraStartDays);

}  // namespace ombrelux::launcher

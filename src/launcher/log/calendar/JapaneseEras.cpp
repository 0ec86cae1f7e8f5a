#include "launcher/log/calendar/JapaneseEras.h"

#include <array>
#include <optional>
#include <utility>

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/IcuLibrary.h"
#include "launcher/log/calendar/JapaneseCalendar.h"

namespace ombrelux::launcher {

namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;

// Meiji, Taisho, Showa, Heisei, Reiwa.
constexpr std::array<int64_t, 5> kKnownEraStartDays{
    DaysFromCivil(1868, 9, 8), DaysFromCivil(1912, 7, 30), DaysFromCivil(1926, 12, 25),
    DaysFromCivil(1989, 1, 8), DaysFromCivil(2019, 5, 1),
};

// Adds the first day of each era change in (low, high], given the eras on both ends.
void SplitAtEraChanges(int64_t low, int32_t eraLow, int64_t high, int32_t eraHigh,
                       const std::function<int32_t(int64_t)>& eraOn, std::vector<int64_t>& starts) {
  // Eras only advance, so a stretch that ends in the era it began in holds no change.
  if (eraLow == eraHigh) return;
  if (high - low == 1) {
    starts.push_back(high);
    return;
  }
  const int64_t middle = low + (high - low) / 2;
  const int32_t eraMiddle = eraOn(middle);
  SplitAtEraChanges(low, eraLow, middle, eraMiddle, eraOn, starts);
  SplitAtEraChanges(middle, eraMiddle, high, eraHigh, eraOn, starts);
}

// ICU's C API lists no era start dates, so they are found by bisection on the
// era that ICU's Japanese calendar gives each day.
std::optional<std::vector<int64_t>> ReadEraStartDays(const IcuLibrary& icu) {
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = icu.calendarOpen(u"UTC", -1, "ja_JP@calendar=japanese", UCAL_DEFAULT, &status);
  if (calendar == nullptr) return std::nullopt;
  const auto eraOn = [&](int64_t day) {
    icu.calendarSetMillis(calendar, static_cast<double>(day) * kMillisecondsPerDay, &status);
    return icu.calendarGet(calendar, UCAL_ERA, &status);
  };
  std::vector<int64_t> starts = FindEraStartDays(kFirstJapaneseDay, kLastDayNumber, eraOn);
  icu.calendarClose(calendar);
  if (U_FAILURE(status)) return std::nullopt;
  return starts;
}

std::vector<int64_t> LoadEraStartDays() {
  const IcuLibrary* icu = OpenIcu();
  if (icu != nullptr) {
    if (auto starts = ReadEraStartDays(*icu)) return *std::move(starts);
  }
  return {kKnownEraStartDays.begin(), kKnownEraStartDays.end()};
}

}  // namespace

std::vector<int64_t> FindEraStartDays(int64_t firstDay, int64_t lastDay, const std::function<int32_t(int64_t)>& eraOn) {
  std::vector<int64_t> starts{firstDay};
  SplitAtEraChanges(firstDay, eraOn(firstDay), lastDay, eraOn(lastDay), eraOn, starts);
  return starts;
}

std::span<const int64_t> JapaneseEraStartDays() {
  static const std::vector<int64_t> starts = LoadEraStartDays();
  return starts;
}

}  // namespace ombrelux::launcher

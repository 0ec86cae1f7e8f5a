// Times one date conversion per lunar and lunisolar calendar of the file-name
// date: `CalendarConversions NAME COUNT` converts COUNT consecutive days and
// prints the mean time per conversion. Under callgrind, collect only the
// conversion function to read its instruction count per call.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "launcher/log/CivilDays.h"
#include "launcher/log/HebrewCalendar.h"
#include "launcher/log/HebrewNumerals.h"
#include "launcher/log/HijriCalendar.h"
#include "launcher/log/UmAlQuraCalendar.h"

using namespace ombrelux::launcher;

namespace {

struct Calendar {
  const char* name;
  std::optional<CalendarDate> (*convert)(int64_t);
};

constexpr Calendar kCalendars[] = {
    {"hebrew", HebrewDateFromDays},
    {"hijri", HijriDateFromDays},
    {"umalqura", UmAlQuraDateFromDays},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s hebrew|hijri|umalqura|numeral COUNT\n", argv[0]);
    return 2;
  }
  const long count = std::atol(argv[2]);
  const int64_t firstDay = DaysFromCivil(2025, 3, 1);
  int64_t checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  if (std::strcmp(argv[1], "numeral") == 0) {
    for (long i = 0; i < count; ++i) checksum += static_cast<int64_t>(HebrewNumeral(5001 + i % 999).size());
  } else {
    const Calendar* calendar = nullptr;
    for (const Calendar& c : kCalendars) {
      if (std::strcmp(argv[1], c.name) == 0) calendar = &c;
    }
    if (calendar == nullptr) return 2;
    // Wrap within a span of days that every calendar supports.
    for (long i = 0; i < count; ++i) checksum += calendar->convert(firstDay + i % 18'000)->day;
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-9s %8.1f ns per conversion (checksum %lld)\n", argv[1], count ? elapsed.count() / count : 0.0,
              static_cast<long long>(checksum));
}

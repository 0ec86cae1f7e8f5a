// Times the Persian date conversion: `PersianConversion COUNT` converts COUNT
// consecutive days from 2025-03-01, a year's span over and over, and prints
// the mean time per conversion. Under callgrind, collect only
// PersianDateFromDays to read its instruction count per call.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "launcher/log/CivilDays.h"
#include "launcher/log/PersianCalendar.h"

using namespace ombrelux::launcher;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
    return 2;
  }
  const long count = std::atol(argv[1]);
  const int64_t firstDay = DaysFromCivil(2025, 3, 1);
  int64_t checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) checksum += PersianDateFromDays(firstDay + i % 365)->day;
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("persian %8.1f ns per conversion (checksum %lld)\n", count ? elapsed.count() / count : 0.0,
              static_cast<long long>(checksum));
}

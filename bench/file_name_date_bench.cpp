// Work measured by bench/run-file-name-date under callgrind: each measured
// region is one extern "C" function that callgrind's --toggle-collect names.
//   file_name_date_bench select          the first file-name date's calendar selection, ICU opened
//   file_name_date_bench first-date      the whole first FormatFileNameDate of the process
//   file_name_date_bench eras            reading the Japanese eras from ICU (ICU already open)
//   file_name_date_bench convert <name>  kConversions dates in the calendar of that ICU name
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "launcher/Errors.h"
#include "launcher/log/calendar/CalendarSystem.h"
#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/FileNameDate.h"
#include "launcher/log/calendar/JapaneseEras.h"
#include "launcher/log/calendar/LocaleCalendar.h"

using namespace ombrelux::launcher;

namespace {

constexpr int kConversions = 1000;
const int64_t kFirstBenchDay = DaysFromCivil(2025, 1, 1);
size_t sink = 0;  // keeps the measured work from being optimised away

}  // namespace

extern "C" __attribute__((noinline)) void MeasureSelection() { sink += static_cast<size_t>(SelectLocaleCalendar()); }

extern "C" __attribute__((noinline)) void MeasureFirstDate() {
  sink += FormatFileNameDate(kFirstBenchDay).size();
}

extern "C" __attribute__((noinline)) void MeasureEras() { sink += JapaneseEraStartDays().size(); }

extern "C" __attribute__((noinline)) void MeasureConversions(CalendarSystem calendar, std::span<const int64_t> eras) {
  for (int i = 0; i < kConversions; ++i) sink += FormatCalendarDate(calendar, kFirstBenchDay + i, eras).size();
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "select") {
    MeasureSelection();
  } else if (mode == "first-date") {
    MeasureFirstDate();
  } else if (mode == "eras") {
    SelectLocaleCalendar();  // opens ICU outside the measured region
    MeasureEras();
  } else if (mode == "convert" && argc > 2) {
    CalendarSystem calendar = CalendarSystem::kGregorian;
    const std::string name = argv[2];
    for (int c = 0; c <= static_cast<int>(CalendarSystem::kHebrew); ++c) {
      if (IcuCalendarName(static_cast<CalendarSystem>(c)) == name) calendar = static_cast<CalendarSystem>(c);
    }
    const std::span<const int64_t> eras =
        calendar == CalendarSystem::kJapanese ? JapaneseEraStartDays() : std::span<const int64_t>{};
    try {
      for (int i = 0; i < kConversions; ++i) FormatCalendarDate(calendar, kFirstBenchDay + i, eras);
    } catch (const ArgumentOutOfRangeError&) {
      std::puts("unsupported");  // a calendar whose conversion is not built yet
      return 0;
    }
    std::printf("%s %d\n", FormatCalendarDate(calendar, kFirstBenchDay, eras).c_str(), kConversions);
    MeasureConversions(calendar, eras);
  } else {
    std::fprintf(stderr, "usage: %s select|first-date|eras|convert <calendar>\n", argv[0]);
    return 2;
  }
  return sink == 0 ? 1 : 0;
}

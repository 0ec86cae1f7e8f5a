// Prints the calendar that the locale in the environment selects, the
// file-name date of the record instant given as a UTC tick count and an
// offset in seconds (or "out-of-range"), and whether ICU was loaded before
// and after the date was formed:
// "calendar=<name> date=<date> icu-before=<yes|no> icu-after=<yes|no>".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "launcher/Errors.h"
#include "launcher/log/RecordInstant.h"
#include "launcher/log/calendar/FileNameDate.h"
#include "launcher/log/calendar/LocaleCalendar.h"

namespace {

const char* IcuLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libicu") != std::string::npos) return "yes";
  }
  return "no";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ombrelux::launcher;
  if (argc != 3) return 2;
  const RecordInstant instant = MakeRecordInstant(std::strtoll(argv[1], nullptr, 10), std::strtoll(argv[2], nullptr, 10));
  const char* before = IcuLoaded();
  std::string date;
  try {
    date = FormatFileNameDate(LocalDayNumber(instant));
  } catch (const ArgumentOutOfRangeError&) {
    date = "out-of-range";
  }
  std::printf("calendar=%s date=%s icu-before=%s icu-after=%s\n",
              std::string(IcuCalendarName(SelectLocaleCalendar())).c_str(), date.c_str(), before, IcuLoaded());
  return 0;
}

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ombrelux::launcher {

// The calendars a file-name date can be written in.
enum class CalendarSystem {
  kGregorian,
  kBuddhist,  // Thai Buddhist: Gregorian year plus 543
  kDangi,     // Korean: Gregorian year plus 2333, not the lunisolar calendar
  kRoc,       // Taiwan: Gregorian year minus 1911
  kJapanese,  // year within the imperial era
  kPersian,
  kUmAlQura,
  kHijri,  // tabular
  kHebrew,
};

// ICU's name of the calendar ("gregorian", "islamic-umalqura", ...).
std::string_view IcuCalendarName(CalendarSystem calendar);

// The first calendar of ICU's list, the preferred first, that the file-name
// date can be written in; names are compared without regard to case and
// unknown ones are passed over. Gregorian when none is known.
CalendarSystem FirstKnownCalendar(std::span<const std::string> icuNames);

}  // namespace ombrelux::launcher

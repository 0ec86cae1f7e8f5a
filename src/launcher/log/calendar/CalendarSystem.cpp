#include "launcher/log/calendar/CalendarSystem.h"

#include <array>
#include <utility>

namespace ombrelux::launcher {

namespace {

constexpr std::array<std::pair<std::string_view, CalendarSystem>, 9> kCalendarNames{{
    {"gregorian", CalendarSystem::kGregorian},
    {"buddhist", CalendarSystem::kBuddhist},
    {"dangi", CalendarSystem::kDangi},
    {"roc", CalendarSystem::kRoc},
    {"japanese", CalendarSystem::kJapanese},
    {"persian", CalendarSystem::kPersian},
    {"islamic-umalqura", CalendarSystem::kUmAlQura},
    {"islamic", CalendarSystem::kHijri},
    {"hebrew", CalendarSystem::kHebrew},
}};

// ICU's calendar names are ASCII, so an ASCII case fold is enough.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view IcuCalendarName(CalendarSystem calendar) {
  for (const auto& [name, known] : kCalendarNames) {
    if (known == calendar) return name;
  }
  return "gregorian";
}

CalendarSystem FirstKnownCalendar(std::span<const std::string> icuNames) {
  for (const std::string& icuName : icuNames) {
    for (const auto& [name, calendar] : kCalendarNames) {
      if (EqualIgnoringAsciiCase(icuName, name)) return calendar;
    }
  }
  return CalendarSystem::kGregorian;
}

}  // namespace ombrelux::launcher

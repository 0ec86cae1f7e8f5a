#include "launcher/log/calendar/LocaleCalendar.h"

#include <cstring>
#include <string>
#include <vector>

#include "launcher/log/calendar/IcuLibrary.h"

namespace ombrelux::launcher {

namespace {

// The names of the calendars commonly used in the locale, the preferred first.
std::vector<std::string> CommonCalendarNames(const IcuLibrary& icu, const char* baseName) {
  std::vector<std::string> names;
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration* values = icu.getKeywordValuesForLocale("calendar", baseName, true, &status);
  if (values == nullptr) return names;
  if (U_SUCCESS(status)) {
    int32_t length = 0;
    while (const char* name = icu.enumNext(values, &length, &status)) {
      if (U_FAILURE(status) || length < 0) break;
      names.emplace_back(name, static_cast<size_t>(length));
    }
  }
  icu.enumClose(values);
  return names;
}

CalendarSystem SelectCalendar() {
  const IcuLibrary* icu = OpenIcu();
  if (icu == nullptr) return CalendarSystem::kGregorian;
  // ICU falls back to this name for the C and POSIX locales.
  const char* locale = icu->getDefault();
  if (locale == nullptr || std::strcmp(locale, "en_US_POSIX") == 0) return CalendarSystem::kGregorian;
  // The base name drops keywords such as a calendar keyword in the locale.
  char baseName[ULOC_FULLNAME_CAPACITY + 1];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = icu->getBaseName(locale, baseName, sizeof baseName, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0 ||
      length >= static_cast<int32_t>(sizeof baseName)) {
    return CalendarSystem::kGregorian;
  }
  return FirstKnownCalendar(CommonCalendarNames(*icu, baseName));
}

}  // namespace

CalendarSystem SelectLocaleCalendar() {
  static const CalendarSystem selected = SelectCalendar();
  return selected;
}

}  // namespace ombrelux::launcher

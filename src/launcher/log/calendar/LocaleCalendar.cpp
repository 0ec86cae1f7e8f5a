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

// The locale without its keywords (such as a calendar keyword); empty when
// ICU cannot give it. ICU's usual capacity holds every sensible name; ICU
// reports the length of a longer one, which is then asked for again.
std::string BaseName(const IcuLibrary& icu, const char* locale) {
  std::string baseName(ULOC_FULLNAME_CAPACITY, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = icu.getBaseName(locale, baseName.data(), static_cast<int32_t>(baseName.size()), &status);
  // Room for the terminating null as well, so that no warning is left to check.
  if (length >= static_cast<int32_t>(baseName.size())) {
    baseName.assign(static_cast<size_t>(length) + 1, '\0');
    status = U_ZERO_ERROR;
    length = icu.getBaseName(locale, baseName.data(), static_cast<int32_t>(baseName.size()), &status);
  }
  if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(baseName.size())) return {};
  baseName.resize(static_cast<size_t>(length));
  return baseName;
}

CalendarSystem SelectCalendar() {
  const IcuLibrary* icu = OpenIcu();
  if (icu == nullptr) return CalendarSystem::kGregorian;
  // ICU falls back to this name for the C and POSIX locales.
  const char* locale = icu->getDefault();
  if (locale == nullptr || std::strcmp(locale, "en_US_POSIX") == 0) return CalendarSystem::kGregorian;
  const std::string baseName = BaseName(*icu, locale);
  if (baseName.empty()) return CalendarSystem::kGregorian;
  return FirstKnownCalendar(CommonCalendarNames(*icu, baseName.c_str()));
}

}  // namespace

CalendarSystem SelectLocaleCalendar() {
  static const CalendarSystem selected = SelectCalendar();
  return selected;
}

}  // namespace ombrelux::launcher

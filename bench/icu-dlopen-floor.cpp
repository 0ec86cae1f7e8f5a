// The least a failing run must do to learn the locale's calendars: open ICU
// the way the launcher does (dlopen of the build's major version, versioned
// symbol names) and ask it the same three questions: the default locale, its
// base name and the calendars commonly used there, walked to the end.
// Exits 1 when ICU cannot be opened or names no calendar, so that a floor
// that did not do the work is never subtracted.
#include <dlfcn.h>
#include <unicode/ucal.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/uvernum.h>

#include <cstdio>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  char versionedName[64];
  std::snprintf(versionedName, sizeof versionedName, "%s_%d", name, U_ICU_VERSION_MAJOR_NUM);
  function = reinterpret_cast<Function>(::dlsym(library, versionedName));
  return function != nullptr;
}

}  // namespace

int main() {
  char commonName[32];
  char i18nName[32];
  std::snprintf(commonName, sizeof commonName, "libicuuc.so.%d", U_ICU_VERSION_MAJOR_NUM);
  std::snprintf(i18nName, sizeof i18nName, "libicui18n.so.%d", U_ICU_VERSION_MAJOR_NUM);
  void* common = ::dlopen(commonName, RTLD_LAZY | RTLD_LOCAL);
  void* i18n = common != nullptr ? ::dlopen(i18nName, RTLD_LAZY | RTLD_LOCAL) : nullptr;
  if (i18n == nullptr) return 1;

  decltype(&uloc_getDefault) getDefault;
  decltype(&uloc_getBaseName) getBaseName;
  decltype(&ucal_getKeywordValuesForLocale) getKeywordValuesForLocale;
  decltype(&uenum_next) enumNext;
  decltype(&uenum_close) enumClose;
  if (!Resolve(common, "uloc_getDefault", getDefault) || !Resolve(common, "uloc_getBaseName", getBaseName) ||
      !Resolve(common, "uenum_next", enumNext) || !Resolve(common, "uenum_close", enumClose) ||
      !Resolve(i18n, "ucal_getKeywordValuesForLocale", getKeywordValuesForLocale)) {
    return 1;
  }

  const char* locale = getDefault();
  char baseName[ULOC_FULLNAME_CAPACITY + 1];
  UErrorCode status = U_ZERO_ERROR;
  getBaseName(locale, baseName, sizeof baseName, &status);
  UEnumeration* calendars = getKeywordValuesForLocale("calendar", baseName, true, &status);
  int count = 0;
  while (U_SUCCESS(status) && enumNext(calendars, nullptr, &status) != nullptr) ++count;
  enumClose(calendars);
  return count > 0 ? 0 : 1;
}

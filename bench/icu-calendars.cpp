// The least a failing run must ask of ICU: the default locale, its base
// name and the calendars commonly used there, walked to the end. The
// failure-log benchmark subtracts this program's instruction count.
#include <unicode/ucal.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>

#include <cstdio>

int main() {
  const char* locale = uloc_getDefault();
  char baseName[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_getBaseName(locale, baseName, sizeof baseName, &status);
  UEnumeration* calendars = ucal_getKeywordValuesForLocale("calendar", baseName, true, &status);
  int count = 0;
  while (U_SUCCESS(status) && uenum_next(calendars, nullptr, &status) != nullptr) ++count;
  uenum_close(calendars);
  return count > 0 ? 0 : 1;
}

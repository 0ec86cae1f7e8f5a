#pragma once

#include <unicode/ucal.h>
#include <unicode/utypes.h>

#include <cstdint>

namespace ombrelux::launcher {

// An ICU calendar stepped one day at a time in GMT beside a serial day number,
// so that a conversion can be compared with ICU's on every day of a range.
class IcuDayWalk {
 public:
  IcuDayWalk(const char* locale, int64_t firstDay) {
    calendar_ = ucal_open(u"GMT", -1, locale, UCAL_DEFAULT, &status_);
    ucal_setMillis(calendar_, static_cast<double>(firstDay) * 86'400'000.0, &status_);
  }
  ~IcuDayWalk() { ucal_close(calendar_); }
  IcuDayWalk(const IcuDayWalk&) = delete;
  IcuDayWalk& operator=(const IcuDayWalk&) = delete;

  int Get(UCalendarDateFields field) { return ucal_get(calendar_, field, &status_); }
  void Next() { ucal_add(calendar_, UCAL_DATE, 1, &status_); }
  // False once any ICU call has failed; warnings (a fallback locale) pass.
  bool Ok() const { return U_SUCCESS(status_); }
  const char* Status() const { return u_errorName(status_); }

 private:
  UErrorCode status_ = U_ZERO_ERROR;
  UCalendar* calendar_ = nullptr;
};

}  // namespace ombrelux::launcher

// The year-shifted and Japanese calendars against ICU's own calendars, day by
// day over the whole range where ICU computes the same calendar.
#include <gtest/gtest.h>
#include <unicode/localpointer.h>
#include <unicode/ucal.h>

#include "launcher/log/calendar/ConvertToCalendar.h"
#include "launcher/log/calendar/JapaneseCalendar.h"
#include "launcher/log/calendar/JapaneseEras.h"

namespace ombrelux::launcher {
namespace {

constexpr int64_t kLastDay = DaysFromCivil(9999, 12, 31);
// ICU's calendars follow the Julian calendar before this day; only its
// Gregorian calendar can be made proleptic.
constexpr int64_t kFirstIcuGregorianDay = DaysFromCivil(1582, 10, 15);

void ExpectSameDatesAsIcu(const char* icuLocale, CalendarSystem calendar, int64_t firstDay,
                          std::span<const int64_t> eraStartDays = {}) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUCalendarPointer icuCalendar(ucal_open(u"UTC", -1, icuLocale, UCAL_DEFAULT, &status));
  if (calendar == CalendarSystem::kGregorian) ucal_setGregorianChange(icuCalendar.getAlias(), U_DATE_MIN, &status);
  ucal_setMillis(icuCalendar.getAlias(), static_cast<double>(firstDay) * 86'400'000.0, &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // Stepping ICU's calendar a day at a time keeps the walk fast.
  for (int64_t day = firstDay; day <= kLastDay; ++day) {
    const CalendarDate expected{ucal_get(icuCalendar.getAlias(), UCAL_YEAR, &status),
                                ucal_get(icuCalendar.getAlias(), UCAL_MONTH, &status) + 1,
                                ucal_get(icuCalendar.getAlias(), UCAL_DATE, &status)};
    const std::optional<CalendarDate> date = ConvertToCalendar(calendar, day, eraStartDays);
    ASSERT_TRUE(date.has_value()) << "day " << day;
    ASSERT_EQ(*date, expected) << "day " << day << ": " << date->year << "-" << date->month << "-" << date->day
                               << " but ICU has " << expected.year << "-" << expected.month << "-" << expected.day;
    ucal_add(icuCalendar.getAlias(), UCAL_DATE, 1, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  }
}

TEST(ConvertToCalendarAgainstIcu, Gregorian) {
  ExpectSameDatesAsIcu("en@calendar=gregorian", CalendarSystem::kGregorian, DaysFromCivil(1, 1, 1));
}

TEST(ConvertToCalendarAgainstIcu, ThaiBuddhist) {
  ExpectSameDatesAsIcu("th_TH@calendar=buddhist", CalendarSystem::kBuddhist, kFirstIcuGregorianDay);
}

TEST(ConvertToCalendarAgainstIcu, Taiwan) {
  ExpectSameDatesAsIcu("zh_TW@calendar=roc", CalendarSystem::kRoc, DaysFromCivil(1912, 1, 1));
}

TEST(ConvertToCalendarAgainstIcu, Japanese) {
  ExpectSameDatesAsIcu("ja_JP@calendar=japanese", CalendarSystem::kJapanese, kFirstJapaneseDay,
                       JapaneseEraStartDays());
}

}  // namespace
}  // namespace ombrelux::launcher

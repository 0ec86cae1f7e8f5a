#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ombrelux::launcher {

// The days in [firstDay, lastDay] on which an era begins, ascending, firstDay
// always among them. eraOn gives the number of the era that holds a day; era
// numbers never decrease from one day to the next.
std::vector<int64_t> FindEraStartDays(int64_t firstDay, int64_t lastDay, const std::function<int32_t(int64_t)>& eraOn);

// The serial day numbers on which the Japanese eras begin, from 1868-09-08 to
// 9999-12-31, as ICU's Japanese calendar gives them, so that an era added to
// ICU's data is picked up. Read on the first call and kept; the eras known
// when the launcher was written when ICU's calendar cannot be used.
std::span<const int64_t> JapaneseEraStartDays();

}  // namespace ombrelux::launcher

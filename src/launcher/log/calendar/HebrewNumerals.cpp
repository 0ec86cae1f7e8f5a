#include "launcher/log/calendar/HebrewNumerals.h"

#include <array>
#include <string_view>

namespace ombrelux::launcher {
namespace {

// Each letter is two bytes of UTF-8.
constexpr std::string_view kTav = "\u05EA";
constexpr std::array<std::string_view, 4> kHundreds = {"", "\u05E7", "\u05E8", "\u05E9"};  // -, qof, resh, shin
constexpr std::array<std::string_view, 10> kTens = {
    "", "\u05D9", "\u05DB", "\u05DC", "\u05DE", "\u05E0", "\u05E1", "\u05E2", "\u05E4", "\u05E6"};  // -, yod .. tsadi
constexpr std::array<std::string_view, 10> kUnits = {
    "", "\u05D0", "\u05D1", "\u05D2", "\u05D3", "\u05D4", "\u05D5", "\u05D6", "\u05D7", "\u05D8"};  // -, alef .. tet

}  // namespace

std::string HebrewNumeral(int64_t number) {
  if (number <= 0) return {};
  if (number > 5000) number -= 5000;  // the thousands of the year are left unwritten
  std::string text;
  for (; number >= 400; number -= 400) text += kTav;
  text += kHundreds[number / 100];
  const int64_t tensAndUnits = number % 100;  // [0, 99]
  if (tensAndUnits == 15 || tensAndUnits == 16) {
    // Written 9 + 6 and 9 + 7, never as the letters of a divine name.
    text += kUnits[9];
    text += kUnits[tensAndUnits - 9];
  } else {
    text += kTens[tensAndUnits / 10];
    text += kUnits[tensAndUnits % 10];
  }
  constexpr size_t kLetterBytes = 2;
  if (text.size() == kLetterBytes) {
    text += '\'';  // geresh after a single letter
  } else {
    text.insert(text.size() - kLetterBytes, 1, '"');  // gershayim before the last letter
  }
  return text;
}

}  // namespace ombrelux::launcher

#pragma once

// ICU's headers give the types, constants and function signatures only: the
// launcher never links ICU, it opens it when the first file-name date is formed.
#include <unicode/ucal.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>

namespace ombrelux::launcher {

// The ICU C functions the file-name date uses, found in the opened library.
// decltype keeps each pointer's type equal to ICU's own declaration without
// referring to the symbol itself.
struct IcuLibrary {
  decltype(&uloc_getDefault) getDefault;
  decltype(&uloc_getBaseName) getBaseName;
  decltype(&ucal_getKeywordValuesForLocale) getKeywordValuesForLocale;
  decltype(&uenum_next) enumNext;
  decltype(&uenum_close) enumClose;
  decltype(&ucal_open) calendarOpen;
  decltype(&ucal_close) calendarClose;
  decltype(&ucal_setMillis) calendarSetMillis;
  decltype(&ucal_get) calendarGet;
};

// Opens ICU once per process, on the first call: the major version the
// launcher was built with first, then any other. The libraries stay loaded.
// Null when no usable ICU is installed.
const IcuLibrary* OpenIcu();

}  // namespace ombrelux::launcher

/*
 * Loads ICU's common and i18n libraries at run time and fills an IcuLibrary with the function
 * pointers the file-name date needs. The search order is the build's major version, then each
 * newer one up to 40 above, then each older one down to 50. The search stops at the first version
 * whose two libraries open and export every function. Each version's names are looked up first
 * with its "_<major>" suffix, then plain.
 */
#include "launcher/log/calendar/IcuLibrary.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <optional>

namespace ombrelux::launcher {

namespace {

// ICU's major versions from 50 (2012) on; a newer one is more likely than an
// older one where the build's own is missing, so those are tried first.
constexpr int kBuildMajorVersion = U_ICU_VERSION_MAJOR_NUM;
constexpr int kOldestMajorVersion = 50;
constexpr int kNewestMajorVersion = kBuildMajorVersion + 40;

template <typename Function>
bool Resolve(void* library, const char* name, const char* suffix, Function& function) {
  char versionedName[64];
  // The longest name, ucal_getKeywordValuesForLocale, plus a suffix such as "_72", fits well
  // within 64 bytes.
  std::snprintf(versionedName, sizeof versionedName, "%s%s", name, suffix);
  void* symbol = ::dlsym(library, versionedName);
  function = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

// ICU renames its C functions after its major version ("uloc_getDefault_72");
// a build made without renaming exports the plain names.
bool ResolveAll(void* common, void* i18n, const char* suffix, IcuLibrary& icu) {
  // && stops at the first missing symbol and leaves later pointers unset; the retry with the other
  // suffix assigns every pointer again.
  return Resolve(common, "uloc_getDefault", suffix, icu.getDefault) &&
         Resolve(common, "uloc_getBaseName", suffix, icu.getBaseName) &&
         Resolve(common, "uenum_next", suffix, icu.enumNext) &&
         Resolve(common, "uenum_close", suffix, icu.enumClose) &&
         Resolve(i18n, "ucal_getKeywordValuesForLocale", suffix, icu.getKeywordValuesForLocale) &&
         Resolve(i18n, "ucal_open", suffix, icu.calendarOpen) &&
         Resolve(i18n, "ucal_close", suffix, icu.calendarClose) &&
         Resolve(i18n, "ucal_setMillis", suffix, icu.calendarSetMillis) &&
         Resolve(i18n, "ucal_get", suffix, icu.calendarGet);
}

std::optional<IcuLibrary> OpenMajorVersion(int major) {
  char commonName[32];
  char i18nName[32];
  std::snprintf(commonName, sizeof commonName, "libicuuc.so.%d", major);
  std::snprintf(i18nName, sizeof i18nName, "libicui18n.so.%d", major);
  // RTLD_LOCAL keeps ICU's symbols out of the global lookup scope, and RTLD_LAZY binds functions
  // only when first called.
  void* common = ::dlopen(commonName, RTLD_LAZY | RTLD_LOCAL);
  if (common == nullptr) return std::nullopt;
  void* i18n = ::dlopen(i18nName, RTLD_LAZY | RTLD_LOCAL);
  if (i18n != nullptr) {
    IcuLibrary icu{};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%d", major);
    // On success both handles stay open, because the returned pointers point into them.
    if (ResolveAll(common, i18n, suffix, icu) || ResolveAll(common, i18n, "", icu)) return icu;
    ::dlclose(i18n);
  }
  ::dlclose(common);
  return std::nullopt;
}

std::optional<IcuLibrary> OpenAnyVersion() {
  if (auto icu = OpenMajorVersion(kBuildMajorVersion)) return icu;
  for (int major = kBuildMajorVersion + 1; major <= kNewestMajorVersion; ++major) {
    if (auto icu = OpenMajorVersion(major)) return icu;
  }
  for (int major = kBuildMajorVersion - 1; major >= kOldestMajorVersion; --major) {
    if (auto icu = OpenMajorVersion(major)) return icu;
  }
  return std::nullopt;
}

}  // namespace

const IcuLibrary* OpenIcu() {
  // The static is initialised once, even when first calls run concurrently. A failed search is
  // kept as well, so later calls return null without searching again.
  static const std::optional<IcuLibrary> icu = OpenAnyVersion();
  return icu ? &*icu : nullptr;
}

}  // namespace ombrelux::launcher

#pragma once

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

// The system's own answer for a zone, as an oracle: TZ is set for the
// lifetime of this object and restored after it.
class SystemZone {
 public:
  explicit SystemZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  SystemZone(const SystemZone&) = delete;
  SystemZone& operator=(const SystemZone&) = delete;
  ~SystemZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  // tm_gmtoff at an instant; nothing where the system cannot show the year.
  static std::optional<int64_t> OffsetAt(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (::localtime_r(&t, &local) == nullptr) return std::nullopt;
    return local.tm_gmtoff;
  }

  // The offset as strftime's %z writes it, with a colon: "+00:53".
  static std::string OffsetText(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    char text[16] = {};
    if (::localtime_r(&t, &local) == nullptr || ::strftime(text, sizeof text, "%z", &local) != 5) return "";
    const char withColon[] = {text[0], text[1], text[2], ':', text[3], text[4]};
    return std::string(withColon, sizeof withColon);
  }

 private:
  std::optional<std::string> saved_;
};

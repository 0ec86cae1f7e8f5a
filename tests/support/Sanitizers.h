#pragma once

namespace ombrelux::launcher::testing {

// Whether this build runs under AddressSanitizer, whose runtime some cases
// cannot run with (no /proc, an address-space limit, the link of the launcher).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace ombrelux::launcher::testing

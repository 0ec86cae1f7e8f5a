#pragma once

#include <string>
#include <string_view>

namespace ombrelux::launcher {

// Appends `bytes` to `out`, writing each maximal ill-formed subpart as one
// U+FFFD (EF BF BD), so `out` receives only well-formed UTF-8. Surrogate
// code points (ED A0..BF ..) and overlong forms are ill-formed.
void AppendWellFormedUtf8(std::string& out, std::string_view bytes);

}  // namespace ombrelux::launcher

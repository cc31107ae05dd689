// The program's version and build date, as shown in the window title, the
// about box, the splash and the crash report.
#pragma once

#include <string_view>

namespace dorvane::host {

inline constexpr std::string_view kVersao = "0.5.0";
inline constexpr std::string_view kDataDeCompilacao = "07/09/2026";

}  // namespace dorvane::host

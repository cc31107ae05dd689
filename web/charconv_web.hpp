// Floating-point to_chars/from_chars for Emscripten's libc++, which declares
// neither: the wasm build includes this header in every C++ file, so the
// core's code stays the native one. Parsing is Debian's fast_float (exact,
// as libc++'s); fixed notation with a precision is the C library's printf,
// exact too, and under the "C" locale a wasm module always runs in.
#pragma once

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  const auto forma = fmt == chars_format::fixed        ? fast_float::chars_format::fixed
                     : fmt == chars_format::scientific ? fast_float::chars_format::scientific
                                                       : fast_float::chars_format::general;
  double lido = 0;
  const auto r = fast_float::from_chars(first, last, lido, forma);
  if (r.ec != errc()) return {r.ptr, r.ec};
  // As the standard asks (and the native library does), a value too large or
  // too small for a normal double is out of range and left alone.
  bool algarismo = false;
  for (const char* p = first; p != r.ptr && *p != 'e' && *p != 'E'; ++p) {
    algarismo = algarismo || (*p >= '1' && *p <= '9');
  }
  if (std::isinf(lido) || std::fpclassify(lido) == FP_SUBNORMAL || (lido == 0 && algarismo)) {
    return {r.ptr, errc::result_out_of_range};
  }
  value = lido;
  return {r.ptr, errc()};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
  if (fmt != chars_format::fixed || precision < 0) return {last, errc::invalid_argument};
  const auto espaco = last - first;
  char b[400];
  const int n = std::snprintf(b, sizeof b, "%.*f", precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof b) || n > espaco) {
    return {last, errc::value_too_large};
  }
  for (int i = 0; i < n; ++i) first[i] = b[i];
  return {first + n, errc()};
}

}  // namespace std

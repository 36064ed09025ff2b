#pragma once
// std::from_chars for every arithmetic type. Older libc++ (the web build's) has it for integers
// only; there the floating-point forms are strtod/strtof with from_chars's rules: no leading
// space or '+', no hex, the C locale's '.', result_out_of_range past the type's range.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace qv {

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
namespace detail {

template <class T>
std::from_chars_result floatingFromChars(const char* first, const char* last, T& out) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                          *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N')) {
    return {first, std::errc::invalid_argument};
  }
  // "0x..." reads as 0 followed by other text, as from_chars reads it.
  if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    out = static_cast<T>(first == digits ? 0.0 : -0.0);
    return {digits + 1, std::errc{}};
  }
  const std::string copy(first, last);
  char* end = nullptr;
  errno = 0;
  const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(copy.c_str(), &end))
                                           : static_cast<T>(std::strtod(copy.c_str(), &end));
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE && value != T(0)) return {stop, std::errc::result_out_of_range};
  out = value;
  return {stop, std::errc{}};
}

}  // namespace detail

inline std::from_chars_result fromChars(const char* first, const char* last, float& out) {
  return detail::floatingFromChars(first, last, out);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& out) {
  return detail::floatingFromChars(first, last, out);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& out,
                                        std::chars_format) {
  return detail::floatingFromChars(first, last, out);
}
#else
inline std::from_chars_result fromChars(const char* first, const char* last, float& out,
                                        std::chars_format format = std::chars_format::general) {
  return std::from_chars(first, last, out, format);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& out) {
  return std::from_chars(first, last, out);
}
#endif

template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
  return std::from_chars(first, last, out);
}

}  // namespace qv

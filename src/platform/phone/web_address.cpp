/*
 * Decides whether an address may go to the system's opener, and encodes text for links and log
 * lines. checkWebAddress goes through length, characters, scheme and authority, and stops at the
 * first refusal. The order matters: once the address is split, it is known to hold only printable
 * ASCII. Path, query and fragment get no check beyond the character pass.
 */
#include "platform/phone/web_address.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace qv::phone {
namespace {

// Explicit ranges keep the answer independent of the locale and well defined for negative char
// values.
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
  return isAsciiLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
// Characters that may stand unescaped somewhere in a web address.
bool isAddressCharacter(char c) {
  static constexpr std::string_view kReservedAndPercent = ":/?#[]@!$&'()*+,;=%";
  return isUnreserved(c) || kReservedAndPercent.find(c) != std::string_view::npos;
}

// The reason ends the log line of openUrl, so it is worded as a clause about the address: "it is
// empty".
AddressCheck refuse(std::string reason) {
  return {false, std::move(reason)};
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

AddressCheck checkCharacters(std::string_view address) {
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    // Comes before the next test so that its message, which quotes the character, never puts a
    // control byte in the log.
    if (c <= 0x20 || c >= 0x7f) return refuse("it contains a space, a control or a non-ASCII byte");
    if (!isAddressCharacter(address[i])) {
      return refuse(fmt::format("it contains '{}', which a web address cannot hold", address[i]));
    }
    // The length is tested before the two digits are read: an address ending in "%4" is refused,
    // one ending in "%4F" passes.
    if (address[i] == '%' &&
        (i + 2 >= address.size() || !isHexDigit(address[i + 1]) || !isHexDigit(address[i + 2]))) {
      return refuse("it has a broken percent escape");
    }
  }
  // The character pass allows '$' and '(' one by one; side by side they are refused.
  if (address.find("$(") != std::string_view::npos ||
      address.find("${") != std::string_view::npos) {
    return refuse("it looks like shell text");
  }
  return {true, {}};
}

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelStart = 0;
  // Runs one step past the end so that the last label is checked like the others. A trailing dot
  // leaves an empty last label, so "a." is refused.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      if (!isAsciiLetter(host[i]) && !isDigit(host[i]) && host[i] != '-') return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    labelStart = i + 1;
  }
  return true;
}

// Tests the shape, not the full IPv6 grammar: hex digits, colons and dots with at least one colon.
// The shortest match is "[::]".
bool isBracketedIpv6(std::string_view host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inner = host.substr(1, host.size() - 2);
  return std::all_of(inner.begin(), inner.end(),
                     [](char c) { return isHexDigit(c) || c == ':' || c == '.'; }) &&
         inner.find(':') != std::string_view::npos;
}

bool isPort(std::string_view port) {
  // Five digits at most keep std::stoi in range; 99999 still converts and then fails the range
  // test. Leading zeros are accepted, so "0080" is port 80.
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), isDigit)) return false;
  const int value = std::stoi(std::string(port));
  return value >= 1 && value <= 65535;
}

AddressCheck checkAuthority(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return refuse("it carries a user name");
  std::string_view host = authority;
  std::string_view port;
  const auto bracketEnd = authority.rfind(']');
  const auto colon = authority.rfind(':');
  // A colon inside brackets belongs to the IPv6 address. In "[::1]" the last colon stands before
  // ']', so there is no port; in "[::1]:8080" it stands after it. A colon with nothing behind it
  // gives an empty port, which isPort refuses.
  if (colon != std::string_view::npos &&
      (bracketEnd == std::string_view::npos || colon > bracketEnd)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (!isPort(port)) return refuse("its port is not a number from 1 to 65535");
  }
  if (host.empty()) return refuse("it has no host");
  if (!isHostName(host) && !isBracketedIpv6(host)) return refuse("its host is not a host name");
  return {true, {}};
}

}  // namespace

AddressCheck checkWebAddress(std::string_view address) {
  if (address.empty()) return refuse("it is empty");
  if (address.size() > kMaxWebAddressLength) {
    return refuse(fmt::format("it is longer than {} characters", kMaxWebAddressLength));
  }
  if (AddressCheck chars = checkCharacters(address); !chars.ok) return chars;
  // The first colon ends the scheme, so "localhost:80" is refused as having the scheme
  // "localhost".
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return refuse("it has no scheme such as https:");
  const std::string scheme = lower(address.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return refuse(fmt::format("only http and https addresses are opened, not {}:", scheme));
  }
  std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return refuse("it does not go on with // after the scheme");
  rest.remove_prefix(2);
  // The authority ends at the first '/', '?' or '#'; with none of them, npos makes substr take the
  // whole rest.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return checkAuthority(authority);
}

// Encodes each byte on its own, so "a b/c" becomes "a%20b%2Fc" and a multi-byte UTF-8 character
// becomes several escapes.
std::string percentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isUnreserved(c)) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return out;
}

std::string printableForLog(std::string_view text) {
  constexpr std::size_t kMaxShown = 200;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped as well, so "\x0a" in the log can only mean a line feed byte, not
    // those four characters typed in the text.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  // The limit counts input bytes. With every byte escaped to four characters, the result is at
  // most 803 long.
  if (text.size() > kMaxShown) out += "...";
  return out;
}

}  // namespace qv::phone

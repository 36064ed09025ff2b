#pragma once
// What the phone hands to the system's opener: only plain web addresses. The opener is a
// program of the system (a browser, the store app), so anything that is not an http or https
// address, or that looks like it was meant for a shell, is refused before it gets there.

#include <string>
#include <string_view>

namespace qv::phone {

inline constexpr std::size_t kMaxWebAddressLength = 2048;

struct AddressCheck {
  bool ok = false;
  std::string reason;  // why it was refused; empty when ok
};

// Accepts "http://host[:port][/path][?query][#fragment]" and the same with https (the scheme in
// any case), where the host is a name of letters, digits, dots and hyphens or a bracketed IPv6
// address. Refuses: other schemes (file:, javascript:, data:, ...), the empty text, spaces and
// control characters, characters a web address cannot hold unescaped (` | < > " \ { } ^),
// "$(" and "${", a user name before the host, broken percent escapes and very long text.
AddressCheck checkWebAddress(std::string_view address);

// `text` percent-encoded for a query value: every byte except A-Z a-z 0-9 - . _ ~ becomes %XX.
std::string percentEncode(std::string_view text);

// `text` made safe for one log line: at most 200 bytes, other bytes than printable ASCII as \xNN.
std::string printableForLog(std::string_view text);

}  // namespace qv::phone

#pragma once

#include <stdexcept>

namespace qv::prefs {

// The preferences cannot be used at all: the data folder cannot be created, or the file cannot
// be opened or replaced. A damaged file is not an error (it is moved aside); a failed write is
// reported by the setter's return value instead.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qv::prefs

#pragma once
// Every failure of the raster module (missing font, bad sprite JSON, absurd size) is reported
// with this exception so callers can catch one type and show its message.

#include <stdexcept>
#include <string>

namespace qv::raster {

class RasterError : public std::runtime_error {
 public:
  explicit RasterError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qv::raster

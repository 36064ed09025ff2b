/*
 * Converts between SVG-style path text and outlines. The reader is a single pass over the text: a
 * loop picks the current command, which stays in force while more coordinates follow, and applying
 * it consumes the numbers and draws into the path. It tracks its own pen and subpath start because
 * relative coordinates need them, and these must stay in step with where the path itself resumes
 * after a close. Malformed text ends in a RasterError carrying a position, never a partial result.
 * Writing goes the other way from the verb and point lists.
 */
#include "platform/raster/path_data.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/compat/from_chars.h"
#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

constexpr std::size_t kMaxCommands = 10000;

class PathReader {
 public:
  explicit PathReader(std::string_view text) : text_(text) {}

  // Empty or blank text yields an empty path. The result is moved out, so a reader serves for one
  // call.
  Path read() {
    skipSeparators();
    if (pos_ < text_.size() && std::toupper(static_cast<unsigned char>(text_[pos_])) != 'M') {
      fail("a path must start with M");
    }
    char command = 0;
    std::size_t commands = 0;
    while (true) {
      skipSeparators();
      if (pos_ >= text_.size()) break;
      const char c = text_[pos_];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        command = c;
        ++pos_;
      } else if (command == 0 || command == 'Z' || command == 'z') {
        // Close takes no numbers, so it cannot be repeated implicitly as other commands can.
        fail(fmt::format("expected a command letter, found '{}'", c));
      }
      // Implicit repeats count too: "M0 0 1 1 2 2" is three commands.
      if (++commands > kMaxCommands) fail("path has too many commands");
      apply(command);
      // Coordinates after M continue as L, as in SVG.
      if (command == 'M') command = 'L';
      if (command == 'm') command = 'l';
    }
    return std::move(path_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw RasterError(fmt::format("at character {}: {}", pos_ + 1, what));
  }

  void skipSeparators() {
    while (pos_ < text_.size() &&
           (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ',')) {
      ++pos_;
    }
  }

  // Parsing stops at the first character that cannot continue the number, so "10-5" reads as 10
  // and then -5 without a separator.
  float number() {
    skipSeparators();
    if (pos_ < text_.size() && text_[pos_] == '+') ++pos_;  // from_chars rejects a plus sign
    float value = 0;
    const char* begin = text_.data() + pos_;
    const auto [end, error] = qv::fromChars(begin, text_.data() + text_.size(), value);
    if (error != std::errc() || end == begin) fail("expected a number");
    // Keeps infinities and NaN out of the pen, where relative commands would spread them to later
    // points.
    if (!std::isfinite(value)) fail("number out of range");
    pos_ += static_cast<std::size_t>(end - begin);
    return value;
  }

  Point point(bool relative) {
    const float x = number();
    const float y = number();
    return relative ? Point{pen_.x + x, pen_.y + y} : Point{x, y};
  }

  void apply(char command) {
    const bool rel = std::islower(static_cast<unsigned char>(command)) != 0;
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M':
        pen_ = start_ = point(rel);
        // Ends a subpath that the text left open; does nothing for the first M or after Z.
        path_.close();
        path_.moveTo(pen_);
        break;
      case 'L':
        pen_ = point(rel);
        path_.lineTo(pen_);
        break;
      case 'H': {
        const float x = number();
        pen_.x = rel ? pen_.x + x : x;
        path_.lineTo(pen_);
        break;
      }
      case 'V': {
        const float y = number();
        pen_.y = rel ? pen_.y + y : y;
        path_.lineTo(pen_);
        break;
      }
      case 'Q': {
        const Point c = point(rel);
        // The pen moves only once the end point is read, so in relative form the control point and
        // the end are both offsets from the curve's start.
        pen_ = point(rel);
        path_.quadTo(c, pen_);
        break;
      }
      case 'C': {
        const Point c1 = point(rel);
        const Point c2 = point(rel);
        pen_ = point(rel);
        path_.cubicTo(c1, c2, pen_);
        break;
      }
      case 'Z':
        path_.close();
        // In "M10 10h5zl0 5" the last line therefore runs from (10,10) to (10,15), matching the
        // move that the path inserts.
        pen_ = start_;
        break;
      default:
        // The letter has already been consumed; stepping back makes the error point at it.
        --pos_;
        fail(fmt::format("unknown path command '{}'", command));
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  Path path_;
  Point pen_{};
  Point start_{};
};

}  // namespace

Path parsePathData(std::string_view text) {
  return PathReader(text).read();
}

// Writes absolute commands only, so "M1 2h3" comes back as "M 1 2 L 4 2". fmt prints the shortest
// decimal that reads back as the same float.
std::string formatPathData(const Path& path) {
  std::string out;
  const auto& pts = path.points();
  std::size_t p = 0;
  auto emit = [&](char command, int count) {
    if (!out.empty()) out += ' ';
    out += command;
    for (int i = 0; i < count; ++i, ++p) out += fmt::format(" {} {}", pts[p].x, pts[p].y);
  };
  for (const Path::Verb verb : path.verbs()) {
    switch (verb) {
      case Path::Verb::move:
        emit('M', 1);
        break;
      case Path::Verb::line:
        emit('L', 1);
        break;
      case Path::Verb::quad:
        emit('Q', 2);
        break;
      case Path::Verb::cubic:
        emit('C', 3);
        break;
      case Path::Verb::close:
        emit('Z', 0);
        break;
    }
  }
  return out;
}

}  // namespace qv::raster

#pragma once
// Counts the world's pixels that pass the depth test in a frame (an occlusion query around the
// world passes), for measuring overdraw: the count divided by the window's pixels is how often
// each pixel was shaded. Read one frame late so the count never stalls the frame. Desktop GL
// only: OpenGL ES 3.0 has no sample count, and there it stays 0.

#include <epoxy/gl.h>

#include <cstdint>

namespace qv::render {

class FillCounter {
 public:
  FillCounter() = default;
  FillCounter(const FillCounter&) = delete;
  FillCounter& operator=(const FillCounter&) = delete;

  void enable(bool on, bool supported) { on_ = on && supported; }
  // Around the world's passes of one frame; nothing when not enabled.
  void begin();
  void end();
  // The last finished frame's count.
  [[nodiscard]] std::uint64_t last() const { return last_; }
  void release();                 // the context is still alive
  void abandon() { query_ = 0; }  // it is gone

 private:
  bool on_ = false;
  bool pending_ = false;
  GLuint query_ = 0;
  std::uint64_t last_ = 0;
};

}  // namespace qv::render

#include "platform/render/fill_counter.h"

namespace qv::render {
namespace {

// Desktop GL's GL_SAMPLES_PASSED. OpenGL ES 3.0 headers lack it; there the counter is never
// enabled, so this is never passed to ES.
constexpr GLenum kSamplesPassed = 0x8914;

}  // namespace

void FillCounter::begin() {
  if (!on_) return;
  if (query_ == 0) glGenQueries(1, &query_);
  if (pending_) {
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);  // the frame before: done by now
    last_ = samples;
    pending_ = false;
  }
  glBeginQuery(kSamplesPassed, query_);
}

void FillCounter::end() {
  if (!on_) return;
  glEndQuery(kSamplesPassed);
  pending_ = true;
}

void FillCounter::release() {
  if (query_ != 0) glDeleteQueries(1, &query_);
  query_ = 0;
  pending_ = false;
}

}  // namespace qv::render

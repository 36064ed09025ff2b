#include "platform/render/fill_counter.h"

namespace qv::render {

void FillCounter::begin() {
  if (!on_) return;
  if (query_ == 0) glGenQueries(1, &query_);
  if (pending_) {
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);  // the frame before: done by now
    last_ = samples;
    pending_ = false;
  }
  glBeginQuery(GL_SAMPLES_PASSED, query_);
}

void FillCounter::end() {
  if (!on_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  pending_ = true;
}

void FillCounter::release() {
  if (query_ != 0) glDeleteQueries(1, &query_);
  query_ = 0;
  pending_ = false;
}

}  // namespace qv::render

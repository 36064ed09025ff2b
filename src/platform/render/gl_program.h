#pragma once
// A linked GL program built from shared shader bodies. Needs a current context; the owner
// calls release() while that context is still alive.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/shader_source.h"

namespace qv::render {

class GlProgram {
 public:
  // Null when a stage fails to compile or the program fails to link; `error` then names the
  // shader and stage and carries the driver's message, which is also logged.
  static std::unique_ptr<GlProgram> build(const ShaderBodies& bodies, ShaderDialect dialect,
                                          std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  // -1 for names the driver optimised away; setting -1 is a harmless no-op in GL.
  [[nodiscard]] GLint location(const char* uniform) const;
  [[nodiscard]] GLuint id() const { return id_; }
  void release();
  // Forgets the program without a GL call, for when the context is already gone.
  void abandon() { id_ = 0; }

 private:
  explicit GlProgram(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

}  // namespace qv::render

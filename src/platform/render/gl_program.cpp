/*
 * Compiles and links shader bodies into GL programs and manages the life of the resulting GL name.
 * GlProgram::build assembles and compiles the vertex stage, then the fragment stage, links them,
 * and returns an object only if all of that worked. The owner must end it with release() or
 * abandon(), because the destructor makes no GL call.
 */
#include "platform/render/gl_program.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/log/log.h"

namespace qv::render {
namespace {

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the terminating zero, and it is 0 when there is no log. A buffer of at
  // least one zeroed byte makes that case an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

// Returns 0 with `error` filled in on failure, after deleting the shader; otherwise the caller
// owns the returned name.
GLuint compile(const ShaderBodies& bodies, ShaderDialect dialect, ShaderStage stage,
               std::string& error) {
  const std::string source =
      assembleShader(dialect, stage, stage == ShaderStage::vertex ? bodies.vertex : bodies.fragment,
                     bodies.defines);
  const GLuint shader =
      glCreateShader(stage == ShaderStage::vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = fmt::format("shader '{}' ({} stage, {}) failed to compile: {}", bodies.name,
                        stageName(stage), dialectName(dialect), shaderLog(shader));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(const ShaderBodies& bodies, ShaderDialect dialect,
                                            std::string& error) {
  const GLuint vertex = compile(bodies, dialect, ShaderStage::vertex, error);
  // Skipping the fragment stage after a vertex failure keeps the first error from being
  // overwritten.
  const GLuint fragment = vertex != 0 ? compile(bodies, dialect, ShaderStage::fragment, error) : 0;
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    log::error(error);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // A linked program keeps its own executable, so the shaders can go whether or not the link
  // succeeded. Detaching lets the deletion take effect at once instead of waiting for the
  // program's end.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = fmt::format("shader '{}' ({}) failed to link: {}", bodies.name, dialectName(dialect),
                        programLog(program));
    glDeleteProgram(program);
    log::error(error);
    return nullptr;
  }
  return std::unique_ptr<GlProgram>(new GlProgram(program));
}

// Deleting here could run after the context is gone, so the destructor just reports a name that is
// still held.
GlProgram::~GlProgram() {
  if (id_ != 0) log::warning("GL program destroyed without release(); its GL object leaks");
}

// Setting the name to zero makes a second call harmless and keeps the destructor quiet.
void GlProgram::release() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
}

GLint GlProgram::location(const char* uniform) const {
  return glGetUniformLocation(id_, uniform);
}

}  // namespace qv::render

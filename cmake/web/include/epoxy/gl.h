#pragma once
// The web build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions Emscripten
// links directly, so only the extension query needs writing.

#include <GLES3/gl3.h>
// The extensions header needs the core types first.
#include <GLES2/gl2ext.h>

#include <cstring>

inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext != nullptr && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

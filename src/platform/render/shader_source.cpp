#include "platform/render/shader_source.h"

#include <fmt/format.h>

namespace qv::render {

std::string_view dialectName(ShaderDialect dialect) {
  return dialect == ShaderDialect::gles30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

std::string_view stageName(ShaderStage stage) {
  return stage == ShaderStage::vertex ? "vertex" : "fragment";
}

std::string assembleShader(ShaderDialect dialect, ShaderStage stage, std::string_view body,
                           std::string_view defines) {
  std::string header;
  if (dialect == ShaderDialect::gles30) {
    header = "#version 300 es\n";
    // Fragment shaders have no default float precision in ES; highp everywhere keeps world
    // positions and shadow depths exact on phones that have it (all ES 3.0 ones do).
    header += "precision highp float;\nprecision highp int;\n";
    header += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    header += "#define QV_GLES 1\n";
  } else {
    header = "#version 330 core\n#define QV_GLES 0\n";
  }
  header +=
      fmt::format("#define QV_{}_STAGE 1\n", stage == ShaderStage::vertex ? "VERTEX" : "FRAGMENT");
  header.append(defines);
  header += "#line 1\n";
  header.append(body);
  return header;
}

}  // namespace qv::render

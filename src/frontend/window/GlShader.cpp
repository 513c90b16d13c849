/*
 * Compiles a vertex and a fragment shader, links them into one program and caches uniform
 * locations by name. Build must succeed before Uniform is called, and Use must come before Set,
 * since glUniform calls act on the program in use. Compile and link failures surface as exceptions
 * carrying the driver's log.
 */
#include "frontend/window/GlShader.h"

#include <stdexcept>

namespace rw {
namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed because a string_view need not end in a null.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return s;
}

}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

void GlShader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL only flags attached shaders here; they go when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    throw std::runtime_error("shader " + std::string(name) + " does not link: " + log);
  }
}

GLint GlShader::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  // A location of -1 is cached too; GL ignores values set there.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace rw

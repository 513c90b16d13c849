#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace rw {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  void Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  void Use() const { glUseProgram(program_); }
  // -1 when the uniform does not exist (the driver may drop unused ones).
  GLint Uniform(const char* name);

  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const glm::vec2& v) { glUniform2fv(Uniform(name), 1, &v.x); }
  void Set(const char* name, const glm::vec3& v) { glUniform3fv(Uniform(name), 1, &v.x); }
  void Set(const char* name, const glm::vec4& v) { glUniform4fv(Uniform(name), 1, &v.x); }
  void Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace rw

/*
 * Builds shader programs that run on both OpenGL ES and desktop GL, and reads the context's
 * identifying strings. BuildProgram puts the header for the current context before each body,
 * compiles both stages and links them, passing the driver's log back on failure. All of it needs a
 * current context.
 */
#include "platform/render/gles/gl_program.h"

#include <cstring>
#include <vector>

namespace tov::gl {
namespace {

std::string Header() {
  // The version directive has to come first in a shader, so the bodies passed to BuildProgram must
  // not carry their own.
  return IsEsContext() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  // At least one zero byte is kept, so log.data() is a valid empty string when the driver gives no
  // log.
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
  glGetShaderInfoLog(shader, len, nullptr, log.data());
  if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool IsEsContext() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "OpenGL ES") != nullptr;
}

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error) {
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, Header() + vertexBody, &why);
  // The fragment shader is skipped once the vertex shader has failed, so `why` still holds the
  // first error.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, Header() + fragmentBody, &why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (error) *error = std::string(name) + ": " + why;
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps attached shaders alive; this only marks them to go when it does, on the
  // failing path below as well.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  if (error) *error = std::string(name) + ": link: " + log;
  glDeleteProgram(program);
  return 0;
}

std::string RendererName() {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

std::string DescribeContext() {
  auto str = [](GLenum e) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return std::string(s ? s : "?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace tov::gl

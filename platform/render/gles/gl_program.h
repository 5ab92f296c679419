#pragma once
// GL headers and small helpers for shader programs. Shaders are written once in GLSL ES
// 3.00 and given the right first line for the context (ES 3.0, or desktop GL 3.3 core
// where ES is missing).
#include <GLES3/gl3.h>

#include <string>

namespace tov::gl {

/// True when the current context is OpenGL ES (not desktop GL).
bool IsEsContext();
/// Compiles and links a program; 0 with `error` set to the driver's log on failure.
/// Attribute locations come from the shaders' layout qualifiers.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error);
/// The context's renderer string (GL_RENDERER), empty when there is none.
std::string RendererName();
/// The context's version and renderer strings, for the log.
std::string DescribeContext();

}  // namespace tov::gl

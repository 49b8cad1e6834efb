// The OpenGL interface the renderer draws with: OpenGL 3.3 core on the desktop, OpenGL ES 3.0
// (WebGL2) in the browser. The shaders are written once in the GLSL both accept; the version
// line and the default precisions of the one compiled for are put in front of them here.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define KESTRA_GL_ES 1
#else
#include <GL/glcorearb.h>
#define KESTRA_GL_ES 0
#endif

namespace kestra {

#if KESTRA_GL_ES
inline constexpr const char* kGlslPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslPrefix = "#version 330 core\n";
#endif

// `source` without its own `#version` line, if it starts with one.
inline const char* GlslBody(const char* source) {
    const char* s = source;
    while (*s == ' ' || *s == '\n' || *s == '\r' || *s == '\t') ++s;
    if (s[0] != '#' || s[1] != 'v') return source;
    while (*s && *s != '\n') ++s;
    return *s ? s + 1 : s;
}

}  // namespace kestra

// The OpenGL interface the renderer draws with: OpenGL 3.3 core on the desktop, OpenGL ES 3.0
// (WebGL2) in the browser. The shaders are written once in the GLSL both accept; the renderer
// puts the version line and the default precisions of the one compiled for in front of them.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define KESTRA_GL_ES 1
#else
#include <GL/glcorearb.h>
#define KESTRA_GL_ES 0
#endif

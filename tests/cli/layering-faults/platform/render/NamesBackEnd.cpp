// The renderer's interface reaching into the OpenGL back end that implements it.
#include "platform/backends/opengl/GlApi.h"
#include "platform/ui/Canvas.h"

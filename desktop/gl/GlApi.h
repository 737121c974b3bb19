#pragma once
// The one place desktop code gets OpenGL from. Mesa's libGL exports every core entry point, so the
// prototypes are enough for a 3.3 core context on Linux; no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

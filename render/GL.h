#pragma once
// OpenGL ES 3.0 entry points; linked straight from libGLESv2 (no loader).
#include <GLES3/gl3.h>

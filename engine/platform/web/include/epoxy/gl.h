#pragma once
// The browser build's stand-in for <epoxy/gl.h>: WebGL 2 is OpenGL ES 3.0, whose entry points Emscripten
// provides directly, so the renderer includes the ES 3 header through the name the desktop build loads it by.
#include <GLES3/gl3.h>

/// The desktop build asks epoxy about desktop extensions; WebGL 2 has none of them.
inline bool epoxy_has_gl_extension(const char*) { return false; }

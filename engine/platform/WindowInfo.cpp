// What the window runs on, the same for the desktop window and the browser's canvas (both builds compile this).
#include <string>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/Window.h"

namespace engine {

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

std::string Window::glDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Desktop drivers give a bare number ("4.5 (Core Profile) Mesa …"); WebGL names itself ("OpenGL ES 3.0 …").
    const std::string v = version ? version : "unknown";
    return std::string(renderer ? renderer : "unknown renderer") + ", " + (v.rfind("OpenGL", 0) == 0 ? v : "OpenGL " + v);
}

}  // namespace engine

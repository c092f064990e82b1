# The browser build (WebGL 2, Emscripten), configured by tools/web/build.sh through `emcmake cmake`.
#
# The same engine, game, content and app code as the desktop build; only the platform layer differs:
#   engine/platform/web/  the window on a <canvas>, the page's lifecycle, saves mirrored into the browser's storage
#   app/web/              the entry point whose main loop the browser drives, and window.bowbounce for the page
# The desktop window (engine/platform/Window.cpp), the desktop entry point and its command line are left out.
#
# BOWBOUNCE_WEB_PREFIXES lists the folders tools/web/deps.sh compiled SDL2, SDL2_mixer, Bullet and SQLite into
# (each with include/ and lib/). Header-only libraries come from Debian's -dev packages, seen through a folder of
# links so the host's /usr/include (glibc's headers) never mixes with Emscripten's own.

set(BOWBOUNCE_WEB_PREFIXES "" CACHE STRING "Folders holding the libraries compiled for the web")
set(BOWBOUNCE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page, .js and .wasm are written")
set(BOWBOUNCE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The font packed into the page")

set(header_links "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${header_links}")
foreach(dir glm nlohmann stb spdlog fmt)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian -dev package holding it")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${header_links}/${dir}" SYMBOLIC)
endforeach()

set(web_includes "${header_links}" "${header_links}/stb")
set(web_libdirs)
foreach(prefix ${BOWBOUNCE_WEB_PREFIXES})
  list(APPEND web_includes "${prefix}/include")
  list(APPEND web_libdirs "${prefix}/lib")
  if(EXISTS "${prefix}/include/SDL2")
    list(APPEND web_includes "${prefix}/include/SDL2")  # SDL_mixer.h includes "SDL_stdinc.h"
  endif()
  if(EXISTS "${prefix}/include/bullet")
    list(APPEND web_includes "${prefix}/include/bullet")
  endif()
endforeach()

function(bowbounce_web_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Browser-side sources live in web/ folders; the desktop build never compiles them (see CMakeLists.txt).
bowbounce_web_sources(ENGINE_SOURCES engine)
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/platform/Window.cpp)
bowbounce_web_sources(GAME_SOURCES game)
bowbounce_web_sources(CONTENT_SOURCES content)
file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/CommandLine.cpp)

# spdlog in header-only mode over Debian's header-only fmt; no threads in the page (see tools/web/build.sh).
# The page packs the data at /data, where the entry point loads it; the installed layout does not apply.
set(web_definitions FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL BOWBOUNCE_DATA_DIR="/data"
    BOWBOUNCE_INSTALLED_DATA_DIR="../share/bowbounce"
    BOWBOUNCE_FONT_FILE="/fonts/DejaVuSans.ttf" BOWBOUNCE_VERSION="${PROJECT_VERSION}")

add_executable(bowbounce ${ENGINE_SOURCES} ${GAME_SOURCES} ${CONTENT_SOURCES} ${APP_SOURCES})
target_include_directories(bowbounce PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/engine/platform/web/include)
target_include_directories(bowbounce SYSTEM PRIVATE ${web_includes})
target_compile_definitions(bowbounce PRIVATE ${web_definitions})
# Exceptions are caught (bad data files are reported, not fatal), as on the desktop.
# clang 14 warns on every coroutine that its <experimental/coroutine> (see engine/scene/Coroutine.h) will go.
target_compile_options(bowbounce PRIVATE -O2 -fexceptions -Wno-deprecated-experimental-coroutine)
# By file, not -l: Emscripten reads -lSDL2_mixer as a request for its own downloaded port.
set(web_libraries)
foreach(lib SDL2_mixer SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  find_library(web_lib_${lib} NAMES lib${lib}.a PATHS ${web_libdirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT web_lib_${lib})
    message(FATAL_ERROR "lib${lib}.a is not in ${web_libdirs}: run tools/web/deps.sh")
  endif()
  list(APPEND web_libraries ${web_lib_${lib}})
endforeach()
target_link_libraries(bowbounce PRIVATE ${web_libraries})

set(web_page_dir "${CMAKE_SOURCE_DIR}/app/web")
target_link_options(bowbounce PRIVATE
  -O2 -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMODULARIZE=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_bowbounce_dump,_bowbounce_free,_bowbounce_slot_point,_bowbounce_button_point,_bowbounce_page_event,_bowbounce_frame_work_ms
  # What Emscripten's own SDL2 port would add: our SDL2 (Debian's source) calls these from its audio and events.
  # (read from a file: make and the shell would each take a turn at their '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page_dir}/sdl2-library-funcs.json
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,allocateUTF8
  "SHELL:--pre-js ${web_page_dir}/pre.js"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--embed-file ${BOWBOUNCE_WEB_FONT}@/fonts/DejaVuSans.ttf")
set_target_properties(bowbounce PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BOWBOUNCE_WEB_SITE_DIR}"
                      LINK_DEPENDS "${web_page_dir}/pre.js")

# The page itself is ours (Emscripten's shell minifier is not used); it is copied beside the .js and .wasm.
add_custom_command(TARGET bowbounce POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page_dir}/index.html ${BOWBOUNCE_WEB_SITE_DIR}/index.html)

# The warnings every target of ours compiles with. Third-party headers come in as SYSTEM includes, so only our own
# code is held to them. CI turns them into errors with -DBOWBOUNCE_WERROR=ON (.ci/run sets BOWBOUNCE_WERROR=ON, which
# ./dev and, for the browser build, tools/web/build.sh pass on); a local build only shows them.
option(BOWBOUNCE_WERROR "Treat compiler warnings as errors (CI builds with ON)" OFF)
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wpedantic)
if(BOWBOUNCE_WERROR)
  add_compile_options(-Werror)
endif()

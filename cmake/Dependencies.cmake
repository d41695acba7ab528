# Third-party packages, all from Debian (scripts/setup.sh installs them).
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(CLI11 CONFIG QUIET)
find_package(Threads REQUIRED)

# Bullet: module mode (Debian's config file has broken relative paths)
find_package(Bullet REQUIRED)
add_library(fw_bullet INTERFACE)
target_include_directories(fw_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(fw_bullet INTERFACE ${BULLET_LIBRARIES})

find_package(OpenAL QUIET)
find_package(glfw3 CONFIG QUIET)
find_package(OpenGL QUIET COMPONENTS EGL)
pkg_check_modules(GLES QUIET IMPORTED_TARGET glesv2)
# PNG files are written with libspng at a fast setting where it is there
# (captures, screenshots); stb's writer otherwise.
pkg_check_modules(SPNG QUIET IMPORTED_TARGET spng)

# stb: header-only; the implementations are compiled once inside render/
add_library(fw_stb INTERFACE)
target_include_directories(fw_stb SYSTEM INTERFACE /usr/include/stb)

if(FLETCHWAY_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(FLETCHWAY_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# Third-party code for the Emscripten build. The native packages (GLFW, EGL,
# GLES, OpenAL, GTest, benchmark) are not looked for: the browser gets GL,
# GLFW and OpenAL from Emscripten itself. The header-only libraries are the
# Debian ones, reached through a private folder of symlinks: adding
# /usr/include itself would pull glibc's headers in over Emscripten's libc.
set(FW_WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${FW_WEB_INCLUDE_DIR}")
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${FW_WEB_INCLUDE_DIR}/${dir}" SYMBOLIC)
endforeach()

function(fw_web_header_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()
fw_web_header_library(glm::glm "${FW_WEB_INCLUDE_DIR}")
fw_web_header_library(nlohmann_json::nlohmann_json "${FW_WEB_INCLUDE_DIR}")
fw_web_header_library(CLI11::CLI11 "${FW_WEB_INCLUDE_DIR}")

# Bullet: its headers (its own folder holds nothing but Bullet).
if(NOT EXISTS /usr/include/bullet/btBulletDynamicsCommon.h)
  message(FATAL_ERROR "Bullet headers missing: run scripts/setup.sh")
endif()
add_library(fw_bullet INTERFACE)
target_include_directories(fw_bullet SYSTEM INTERFACE /usr/include/bullet)

add_library(fw_stb INTERFACE)
target_include_directories(fw_stb SYSTEM INTERFACE "${FW_WEB_INCLUDE_DIR}/stb")

# The page runs single-threaded (threads would need cross-origin isolation),
# so the engine is built without -pthread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# GL ES 3 (WebGL 2) and EGL headers and libraries come with Emscripten.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)

# This libc++ has coroutines only under std::experimental, which its clang
# marks deprecated on every use; engine/coroutine/CoroutineShim.h picks the
# standard header wherever one exists.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Third-party code for the Emscripten build. The native packages (GLFW, EGL,
# GLES, OpenAL, GTest, benchmark) are not looked for: the browser gets GL
# and OpenAL from Emscripten itself. The header-only libraries are the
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

# Bullet: built from the distribution's source package (scripts/web-bullet.sh
# fetches it), through its three unity files, with the headers of the same
# tree.
set(FW_WEB_BULLET_SOURCE "" CACHE PATH "Bullet's src folder from its source package (scripts/web-bullet.sh)")
if(NOT EXISTS "${FW_WEB_BULLET_SOURCE}/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "FW_WEB_BULLET_SOURCE does not name Bullet's src folder: build through scripts/build-web.sh")
endif()
add_library(fw_bullet_web STATIC
  "${FW_WEB_BULLET_SOURCE}/btLinearMathAll.cpp"
  "${FW_WEB_BULLET_SOURCE}/btBulletCollisionAll.cpp"
  "${FW_WEB_BULLET_SOURCE}/btBulletDynamicsAll.cpp")
target_include_directories(fw_bullet_web SYSTEM PUBLIC "${FW_WEB_BULLET_SOURCE}")
target_compile_options(fw_bullet_web PRIVATE -w)
add_library(fw_bullet INTERFACE)
target_link_libraries(fw_bullet INTERFACE fw_bullet_web)

add_library(fw_stb INTERFACE)
target_include_directories(fw_stb SYSTEM INTERFACE "${FW_WEB_INCLUDE_DIR}/stb")

# The page runs single-threaded (threads would need cross-origin isolation),
# so the engine is built without -pthread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# GL ES 3 (WebGL 2) and EGL headers and libraries come with Emscripten, and
# so does its OpenAL over Web Audio. The desktop shell (GLFW) is not built.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
add_library(glfw INTERFACE IMPORTED GLOBAL)

# This libc++ has coroutines only under std::experimental, which its clang
# marks deprecated on every use; engine/coroutine/CoroutineShim.h picks the
# standard header wherever one exists.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# fw_web_program(target): links target as the phone page's program, in the
# build folder beside the page: <target>.js, .wasm and .data (the assets
# folder and the fonts the build copies, preloaded to /assets). The page
# itself (web/) is copied beside them, with its icons drawn by web/icon.py
# and its service worker stamped with the build's version (web/stamp-sw.py).
function(fw_web_program target)
  set(pre "${PROJECT_SOURCE_DIR}/platform/web/web-pre.js")
  set(fonts "${CMAKE_BINARY_DIR}/assets/fonts")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # the page's tests read the stored files through Module.FS
    -sEXPORTED_RUNTIME_METHODS=FS
    -lidbfs.js
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}@/assets/fonts")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${pre}" ${asset_files})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  if(TARGET fw_fonts)
    add_dependencies(${target} fw_fonts)
  endif()

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB page_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*.html" "${PROJECT_SOURCE_DIR}/web/*.webmanifest")
  set(page_outputs)
  foreach(f ${page_files})
    get_filename_component(name "${f}" NAME)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${f}" "${CMAKE_BINARY_DIR}/${name}"
      DEPENDS "${f}" VERBATIM)
    list(APPEND page_outputs "${CMAKE_BINARY_DIR}/${name}")
  endforeach()
  # the sizes home screens ask for: Android's launcher densities and its
  # install sizes (192, 512; also maskable), iOS's touch icons (152, 167, 180)
  set(page_names)
  foreach(f ${page_files})
    get_filename_component(name "${f}" NAME)
    list(APPEND page_names "${name}")
  endforeach()
  foreach(size 48 72 96 144 152 167 180 192 384 512)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icon-${size}.png"
      COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/web/icon.py" ${size} "${CMAKE_BINARY_DIR}/icon-${size}.png"
      DEPENDS "${PROJECT_SOURCE_DIR}/web/icon.py" VERBATIM)
    list(APPEND page_outputs "${CMAKE_BINARY_DIR}/icon-${size}.png")
    list(APPEND page_names "icon-${size}.png")
  endforeach()
  # The service worker keeps every file of the page and the program, under a
  # version made from their contents: a rebuilt game is a new worker.
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/web/stamp-sw.py" "${PROJECT_SOURCE_DIR}/web/sw.js"
      "${CMAKE_BINARY_DIR}/sw.js" "${CMAKE_BINARY_DIR}" ${page_names} ${target}.js ${target}.wasm ${target}.data
    DEPENDS ${target} ${page_outputs} "${PROJECT_SOURCE_DIR}/web/sw.js" "${PROJECT_SOURCE_DIR}/web/stamp-sw.py"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page_outputs} "${CMAKE_BINARY_DIR}/sw.js")
endfunction()

# fw_include_root(out name folder...): the layering rule, checked by the
# compiler. Our includes name their top folder ("engine/scene/Scene.h"); a
# library is compiled against a folder under the build that links to only
# the top folders it may use (game: engine and game), never against the
# source tree itself, so an include of another layer is not found. Sets out
# to that folder.
function(fw_include_root out name)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder ${ARGN})
    if(NOT IS_SYMLINK "${root}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# fw_add_library(name DIR dir SEES folder...): a static library of every
# .cpp below dir that may include the headers of the top folders it sees
# (and, through its PUBLIC links, those its dependencies see).
# Sources are globbed so that adding a file needs no edit here.
function(fw_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "SEES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  fw_include_root(root ${name} ${ARG_SEES})
  target_include_directories(${name} PUBLIC "${root}")
endfunction()

# Components, data assets and other reflected types register themselves from
# static initialisers in their own .cpp. A static library member that no code
# names would be dropped by the linker, so every executable of the project
# links our libraries whole (--whole-archive). Called once, at the end of the
# top-level CMakeLists, for every executable defined anywhere below it; new
# libraries join by being added to FW_WHOLE_ARCHIVE_LIBS.
set(FW_WHOLE_ARCHIVE_LIBS engine render platform game tools CACHE INTERNAL "")
# Platforms whose CMake module lacks the feature (Emscripten): wasm-ld takes
# the GNU flags.
if(NOT CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()

function(fw_collect_executables dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    fw_collect_executables("${sub}" sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(fw_link_whole_archives)
  fw_collect_executables("${PROJECT_SOURCE_DIR}" executables)
  foreach(exe ${executables})
    foreach(lib ${FW_WHOLE_ARCHIVE_LIBS})
      if(TARGET ${lib})
        set_property(TARGET ${exe} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
      endif()
    endforeach()
  endforeach()
endfunction()

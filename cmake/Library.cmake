# fw_add_library(name DIR dir): a static library of every .cpp below dir.
# Sources are globbed so that adding a file needs no edit here.
function(fw_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

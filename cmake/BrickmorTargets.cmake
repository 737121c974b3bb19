# brickmor_library(<name> [DEPS <targets...>])
#   A static library of every .cpp under the calling folder (sub-folders included).
#   Headers are included from the repository root: #include "engine/math/Vector3.h".
function(brickmor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    brickmor_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# BRICKMOR_WARNING_FLAGS is set once in the top CMakeLists.txt.
function(brickmor_warnings name)
  target_compile_options(${name} PRIVATE ${BRICKMOR_WARNING_FLAGS})
endfunction()

# brickmor_tests(<name> LIBS <targets...>)
#   One GoogleTest executable of every .cpp in the calling test folder, registered with ctest.
function(brickmor_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    BRICKMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BRICKMOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    BRICKMOR_PYTHON="${BRICKMOR_PYTHON}")
  brickmor_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

# brickmor_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(brickmor_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  brickmor_warnings(${name})
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt, in name order.
function(brickmor_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Helpers shared by every folder's CMakeLists.txt.

function(add_project_folders root)
  file(GLOB_RECURSE lists RELATIVE ${PROJECT_SOURCE_DIR}/${root}
       CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir ${l} DIRECTORY)
    add_subdirectory(${root}/${dir})
  endforeach()
endfunction()

# app_module(<target> [DEPS ...]): a static library of the folder's sources.
function(app_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# app_tests(<target> [DEPS ...]): one GoogleTest binary for the folder, run by
# CTest under the offscreen platform.
function(app_tests target)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE test_support ${T_DEPS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 900)
endfunction()

# app_benchmark(<target> [DEPS ...]): a Google Benchmark binary (not run by CTest).
function(app_benchmark target)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${B_DEPS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

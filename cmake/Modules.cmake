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

# moc_when_needed(<target> <sources...>): moc for a target whose sources
# declare a meta-object. Most folders have none, and each one running moc
# cost a scan and a compile for nothing. The scan runs at every configure,
# which make runs before each build. In a unity build each header's moc
# output joins the batch of the source named after it: compiled apart (as
# AUTOMOC's mocs_compilation.cpp) it parsed the folder's headers once more,
# and those compiles were a quarter of the modules' build. A source that
# declares one itself includes its moc output, which only AUTOMOC writes.
function(moc_when_needed target)
  set(headers "")
  foreach(src IN LISTS ARGN)
    file(STRINGS ${src} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(meta)
      if(src MATCHES "\\.cpp$" OR NOT CMAKE_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
      list(APPEND headers ${src})
    endif()
  endforeach()
  if(NOT headers)
    return()
  endif()
  qt6_wrap_cpp(mocs ${headers} TARGET ${target})
  target_sources(${target} PRIVATE ${mocs})
  # The batches CMake would make (eight sources in the folder's order), with
  # each moc output in its source's batch, else in the last one.
  set(sources ${ARGN})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(index 0)
  set(last 0)
  foreach(src IN LISTS sources)
    math(EXPR group "${index} / 8")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
    get_filename_component(name ${src} NAME_WE)
    set(group_of_${name} ${group})
    set(last ${group})
    math(EXPR index "${index} + 1")
  endforeach()
  foreach(moc IN LISTS mocs)
    get_filename_component(name ${moc} NAME_WE)
    string(REGEX REPLACE "^moc_" "" name ${name})
    set(group ${last})
    if(DEFINED group_of_${name})
      set(group ${group_of_${name}})
    endif()
    set_source_files_properties(${moc} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# app_module(<target> [LOGIC] [DEPS ...]): a static library of the folder's
# sources. A LOGIC module holds no window: check_logic_modules() refuses it
# any dependency but Qt6::Core, SQLite and other LOGIC modules, so that a
# widget include in it fails to build.
function(app_module target)
  cmake_parse_arguments(M "LOGIC" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  moc_when_needed(${target} ${srcs})
  use_precompiled_headers(${target} pch)
  if(M_LOGIC)
    set_target_properties(${target} PROPERTIES APP_LOGIC_MODULE ON)
    set_property(GLOBAL APPEND PROPERTY APP_LOGIC_MODULES ${target})
  endif()
endfunction()

# app_plugin(<name> [DEPS ...]): the folder's sources as velmarot-<name>.so,
# loaded by platformloader::LazyLibrary::plugin(<name>) at its first use so
# that the libraries it links stay out of the start. A plugin links Qt and
# system libraries only, never a module of ours: what it shares with the
# program is header-only, and it exports extern "C" functions.
set(VELMAROT_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins)
add_custom_target(app_plugins)
function(app_plugin name)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target plugin_${name})
  add_library(${target} MODULE ${srcs})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME velmarot-${name}
                        LIBRARY_OUTPUT_DIRECTORY ${VELMAROT_PLUGIN_DIR})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${P_DEPS})
  if(NOT SANITIZE AND NOT FUZZ)
    # A symbol the plugin would take from the program fails the build, not the first use.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  moc_when_needed(${target} ${srcs})
  add_dependencies(app_plugins ${target})
endfunction()

# library_soname(<var> <library file>): the soname a lazily loaded system
# library is opened by, read from the file the build would have linked.
function(library_soname var file)
  get_filename_component(real ${file} REALPATH)
  # file(READ_ELF) of CMake 3.25 has no SONAME: objdump reads it.
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${real} OUTPUT_VARIABLE dump ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  set(soname ${CMAKE_MATCH_1})
  if(NOT soname)
    message(FATAL_ERROR "No soname in ${real}")
  endif()
  set(${var} ${soname} PARENT_SCOPE)
endfunction()

set(APP_LOGIC_ALLOWED Qt6::Core SQLite::SQLite3)

# Walks the link closure of every LOGIC module once all folders are added:
# a dependency that is neither allowed nor a LOGIC module stops the
# configuration, naming the chain that brought it in.
function(check_logic_modules)
  get_property(modules GLOBAL PROPERTY APP_LOGIC_MODULES)
  foreach(module IN LISTS modules)
    set(pending ${module})
    set(seen ${module})
    set(via_${module} ${module})
    while(pending)
      list(POP_FRONT pending current)
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
      if(NOT deps)
        continue()
      endif()
      foreach(dep IN LISTS deps)
        if(dep IN_LIST APP_LOGIC_ALLOWED OR dep IN_LIST seen)
          continue()
        endif()
        set(chain "${via_${current}} -> ${dep}")
        if(NOT TARGET ${dep})
          message(FATAL_ERROR "Logic module ${module} links ${dep}, which is not a target (${chain})")
        endif()
        get_target_property(logic ${dep} APP_LOGIC_MODULE)
        if(NOT logic)
          message(FATAL_ERROR "Logic module ${module} may link only Qt6::Core, SQLite and other logic "
                              "modules; it reaches ${dep} through ${chain}")
        endif()
        list(APPEND seen ${dep})
        list(APPEND pending ${dep})
        set(via_${dep} "${chain}")
      endforeach()
    endwhile()
  endforeach()
endfunction()

# The Qt modules that draw: a target reaching none of them is window-free.
set(WINDOW_QT_MODULES Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::OpenGL Qt6::OpenGLWidgets)

# reaches_window_modules(<out> <libraries...>): TRUE when the libraries, or
# any they link in turn, include a window module. Targets of ours must be
# defined already (src/ is added before tests/ and bench/).
function(reaches_window_modules out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib IN_LIST WINDOW_QT_MODULES)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${lib} AND NOT lib MATCHES "^Qt6::")
      get_target_property(type ${lib} TYPE)
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(more ${lib} LINK_LIBRARIES)
        if(more)
          list(APPEND pending ${more})
        endif()
      endif()
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND pending ${more})
      endif()
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Qt Test without the macros that name the target's source and build folders
# for QFINDTESTDATA, which no test uses: absolute paths in a unit's macros
# keep ccache from sharing it between clones. app_tests links this in place
# of Qt6::Test.
add_library(qt_test INTERFACE)
target_link_libraries(qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(qt_test SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(qt_test INTERFACE QT_TESTLIB_LIB)

# Qt Test's checking macros pass under GoogleTest whatever they check: the
# build refuses them anywhere under tests/, and every test binary waits for
# that check, so that a test written with one never runs as a pass.
file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h)
set(QT_TEST_MACROS_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/RefuseQtTestMacros.cmake)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/qt_test_macros.checked
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/tests -P ${QT_TEST_MACROS_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/qt_test_macros.checked
  DEPENDS ${test_sources} ${QT_TEST_MACROS_SCRIPT}
  COMMENT "Refusing Qt Test macros in the tests"
  VERBATIM)
add_custom_target(qt_test_macros_refused ALL DEPENDS ${CMAKE_BINARY_DIR}/qt_test_macros.checked)

# test_code(<target>): the tests' own code is compiled without optimisation.
# At -O2 a test batch spent half its compile optimising code that runs once;
# the code under test, in the modules of src/, keeps the program's flags.
function(test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# app_tests(<target> [DEPS ...]): one GoogleTest binary for the folder, run by
# CTest under the offscreen platform. A binary whose code reaches no window
# module gets a Core-only main and the label "window_free": those also run
# under the sanitizers (make sanitize).
function(app_tests target)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  list(TRANSFORM T_DEPS REPLACE "^Qt6::Test$" qt_test)
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  test_code(${target})
  add_dependencies(${target} app_plugins qt_test_macros_refused)
  reaches_window_modules(windows ${T_DEPS})
  if(windows)
    target_link_libraries(${target} PRIVATE test_support ${T_DEPS})
  else()
    target_link_libraries(${target} PRIVATE test_support_core ${T_DEPS})
    set_property(GLOBAL APPEND PROPERTY WINDOW_FREE_TESTS ${target})
  endif()
  moc_when_needed(${target} ${srcs})
  use_precompiled_headers(${target} pch_tests ${windows})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 300)
  if(NOT windows)
    set_tests_properties(${target} PROPERTIES LABELS window_free)
  endif()
  rollback_journal_tests(${target} "${srcs}")
  # Qt's printing module is the print plugin's: a test that makes its own
  # QPrinter links it itself.
  foreach(src ${srcs})
    file(STRINGS ${src} makes_printers REGEX "QPrinter|QtPrinter.h|PdfReadBack|DeliveredLayoutsPdf|StandardLayoutPrinting" LIMIT_COUNT 1)
    if(makes_printers)
      target_link_libraries(${target} PRIVATE Qt6::PrintSupport)
      break()
    endif()
  endforeach()
  # A binary that reads printed pages back runs again under other fonts
  # (make print-fonts): what it reads must not depend on the machine's.
  foreach(src ${srcs})
    file(STRINGS ${src} reads_pages REGEX "pdftotext|PdfReadBack|DeliveredLayoutsPdf|StandardLayoutPrinting" LIMIT_COUNT 1)
    if(reads_pages)
      set_property(TEST ${target} APPEND PROPERTY LABELS printed_pages)
      break()
    endif()
  endforeach()
endfunction()

# rewritten_lines(<out> <file> <regex> <replacement>): the lines of the file
# that match the regex, each rewritten by it.
function(rewritten_lines out file regex replacement)
  file(STRINGS ${file} lines REGEX "${regex}")
  set(result "")
  foreach(line ${lines})
    string(REGEX REPLACE "${regex}.*" "${replacement}" line "${line}")
    list(APPEND result ${line})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The tests that play several workstations with processes, or kill one
# midway, run a second time with the rollback journal that a company on a
# network folder gets (VELMAROT_ROLLBACK_JOURNAL=1), labelled
# rollback_journal: the groups of the files that start workstations, found
# by the helpers they include or by their names, and the groups of every
# file of the binary that uses a fixture they use (its suite an alias,
# "using FooTest = SharedFixture;").
function(rollback_journal_tests target srcs)
  set(groups "")
  set(fixtures "")
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME)
    file(STRINGS ${src} plays REGEX "StartTogether\\.h|WriterWorkstation\\.h|WorkstationReports\\.h|OtherWorkstation\\.h|HoldingWorkstation\\.h" LIMIT_COUNT 1)
    if(NOT plays AND NOT name MATCHES "Workstation|UnderWriter|Kill|WorkspaceCommit")
      continue()
    endif()
    rewritten_lines(own ${src} "^TEST(_F)?\\( *([A-Za-z0-9_]+) *," "\\2.*")
    # The fixtures it uses, by their own name or through an alias.
    rewritten_lines(used ${src} "^(using +[A-Za-z0-9_]+ *= *|TEST_F\\( *)([A-Za-z0-9_]+)( *;| *,)" "\\2")
    list(APPEND groups ${own})
    list(APPEND fixtures ${used})
  endforeach()
  list(REMOVE_DUPLICATES fixtures)
  foreach(fixture ${fixtures})
    foreach(src ${srcs})
      rewritten_lines(aliases ${src} "^using +([A-Za-z0-9_]+) *= *${fixture};" "\\1.*")
      rewritten_lines(direct ${src} "^TEST_F\\( *(${fixture}) *," "\\1.*")
      list(APPEND groups ${aliases} ${direct})
    endforeach()
  endforeach()
  if(NOT groups)
    return()
  endif()
  list(REMOVE_DUPLICATES groups)
  list(JOIN groups ":" filter)
  add_test(NAME ${target}_rollback_journal COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(${target}_rollback_journal PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data;VELMAROT_ROLLBACK_JOURNAL=1"
    LABELS rollback_journal
    TIMEOUT 300)
endfunction()

# app_benchmark(<target> [DEPS ...]): a Google Benchmark binary, whose main
# is bench::runBenchmarks. CTest runs it only in its smoke mode, labelled
# bench_smoke (make bench-smoke, and not make test): each benchmark once at
# its smallest size, failing when a run errs, a pair prints no ratio or its
# sides leave different tables; the timed runs are make bench's.
function(app_benchmark target)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE benchmark::benchmark bench_support ${B_DEPS})
  add_dependencies(${target} app_plugins)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  use_precompiled_headers(${target} pch)
  add_test(NAME ${target}_smoke COMMAND ${target} --smoke)
  # What a bench writes in the program's configuration folder stays in the
  # build folder. A bench whose smallest size is slow builds a smaller
  # fixture in smoke mode; the timeout catches a hang, not a slow bench.
  set_tests_properties(${target}_smoke PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/smoke-config"
    LABELS bench_smoke
    TIMEOUT 600)
endfunction()

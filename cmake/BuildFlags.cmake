# Debug information and linker.
#
# DEBUG_INFO=full (-g) is for the program a developer runs and debugs;
# "lines" (-g1: line tables, enough for sanitizer reports and crash traces)
# is what the tests and CI build, where full information made every unit
# about 40 % dearer to compile and every test binary dearer to link.
set(DEBUG_INFO "full" CACHE STRING "Debug information: full (-g) or lines (-g1)")
set_property(CACHE DEBUG_INFO PROPERTY STRINGS full lines)
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_${lang}_FLAGS_RELWITHDEBINFO
         "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()
if(DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(DEBUG_INFO STREQUAL "full")
  add_compile_options(-g)
else()
  message(FATAL_ERROR "DEBUG_INFO must be full or lines, not ${DEBUG_INFO}")
endif()

# lld links a test binary about eight times faster than the default linker.
find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

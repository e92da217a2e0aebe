# ccache, when installed, as the compiler launcher. Paths below the source
# root are hashed relative to it and the working directory not at all, so
# a clone in another folder (CI's) reuses the objects of a developer's
# build. The sloppiness is what precompiled headers need: ccache cannot see
# through them which macros a unit uses, and a header precompiled during the
# build is newer than the build's start.
find_program(CCACHE_PROGRAM ccache)
# Unity batches include their sources by absolute path, so __FILE__ (every
# GoogleTest assertion) would name the clone's folder and no two folders
# would share a test object; ccache leaves the map's value out of its hash.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()
if(CCACHE_PROGRAM)
  set(CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_LAUNCHER})
endif()

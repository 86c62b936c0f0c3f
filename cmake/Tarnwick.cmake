# Build helpers shared by every folder of the tree.

# Adds every immediate sub-folder that has a CMakeLists.txt. Each folder lists
# its own sources, so modules can be added without touching their parents.
function(tarnwick_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tarnwick_light_build(<target>)
# Test and benchmark code is compiled for a cheap build: under the sanitizers
# at -Og, which keeps the checks and the line numbers of every report while
# taking a fraction of -O1's compile time on large test bodies. The engine
# and the game keep their own flags.
function(tarnwick_light_build target)
  if(TARNWICK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# tarnwick_test_build(<target>)
# A test program: built light, and with GoogleTest's header and the common
# standard headers read from one precompiled header shared by every test
# (tests/CMakeLists.txt), since reading them costs more than compiling most
# test files.
function(tarnwick_test_build target)
  tarnwick_light_build(${target})
  target_precompile_headers(${target} REUSE_FROM tarnwick_test_pch)
endfunction()

# tarnwick_makes_gl_display(<out> <libs...>)
# Sets out to TRUE when one of the libraries, or one they link, is the GL
# test support, through which a test program makes and ends its own EGL
# displays.
function(tarnwick_makes_gl_display out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    if(lib STREQUAL "tarnwick_gl_test_support")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(linked ${lib} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# tarnwick_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable, registered with CTest test by test. Tests start
# in their own build folder; tests that touch files make their own temporary
# working directory (tests/support/TestSupport.h).
function(tarnwick_test name)
  cmake_parse_arguments(ARG "NO_TLS_LEAK_SCAN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarnwick_test_support
                        GTest::gtest GTest::gtest_main dep::threads)
  tarnwick_test_build(${name})
  # Mesa's llvmpipe renders on worker threads by default; LeakSanitizer's
  # exit-time scan can crash while those threads wind down, so GL tests render
  # on the calling thread. The limit leaves room for the program runs and the
  # content rebuilds on a loaded two-core machine under the sanitizers.
  # Every test runs after the test home is laid out and before it is checked
  # (tests/home).
  set(props TIMEOUT 900 ENVIRONMENT "LP_NUM_THREADS=0" FIXTURES_REQUIRED test_home)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  # A GL test loads and unloads Mesa's driver in its own process, which can
  # leave a stale dynamic-TLS record that LeakSanitizer's exit-time scan of
  # thread-local storage crashes on. Every test program that makes its own
  # displays through the GL test support, and one that makes them otherwise
  # and says NO_TLS_LEAK_SCAN, leaves thread-local storage out of the scan,
  # as the program runs do, so the loader's own records are suppressed, and
  # nothing that thread-local storage alone holds is excused.
  tarnwick_makes_gl_display(makes_display ${ARG_LIBS})
  if(ARG_NO_TLS_LEAK_SCAN OR makes_display)
    list(APPEND props ENVIRONMENT_MODIFICATION
         "LSAN_OPTIONS=set:use_tls=0:suppressions=${CMAKE_SOURCE_DIR}/tests/support/ProgramRuns.supp")
  endif()
  # CTest names are the GoogleTest names as they stand (a parameterised
  # case keeps its generated name, without the printed parameter).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()

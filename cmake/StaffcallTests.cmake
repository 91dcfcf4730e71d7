# staffcall_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [WINDOWS [ORDINARY_USER]] [SERIAL])
#
# One GoogleTest program, registered with CTest test by test, each test named
# after its program ("<name>.Suite.Case") and labelled with it, so that
# `ctest -R <name>` or `ctest -L <name>` runs that program's tests. WINDOWS: the
# program builds widgets; it links the window test support, whose main()
# makes the application object, and runs off screen. ORDINARY_USER: started
# by a superuser, the program becomes the user "nobody" first, so that file
# modes hold for it. SERIAL: its tests count
# timer ticks in real time and run while no other test loads the machine.
# Every test program is part of the target test_programs.
function(staffcall_add_test name)
  cmake_parse_arguments(TEST "WINDOWS;ORDINARY_USER;SERIAL" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${TEST_SOURCES})
  # The test's own code only drives the code under test, which keeps the
  # build's flags; unoptimised, it builds in about two thirds of the time.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES})
  add_dependencies(test_programs ${name})
  if(TEST_WINDOWS AND TEST_ORDINARY_USER)
    target_link_libraries(${name} PRIVATE ordinary_user_test_main)
  elseif(TEST_WINDOWS)
    target_link_libraries(${name} PRIVATE window_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(serial FALSE)
  if(TEST_SERIAL)
    set(serial TRUE)
  endif()
  # The tests are listed when CTest runs, not as a build step. A case's name
  # is the test's own name (a parameterised case names itself), never the
  # printed bytes of its parameter. A window test that hangs in a nested loop
  # fails after two minutes.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120 RUN_SERIAL ${serial}
                                  LABELS ${name})
endfunction()

# The programs that CTest runs, without the benchmarks: what a build that only
# runs the tests needs.
add_custom_target(test_programs)

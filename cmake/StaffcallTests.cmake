# staffcall_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [WINDOWS] [SERIAL])
#
# One GoogleTest program, registered with CTest test by test. WINDOWS: the
# program builds widgets; it links the window test support, whose main()
# makes the application object, and runs off screen. SERIAL: its tests count
# timer ticks in real time and run while no other test loads the machine.
function(staffcall_add_test name)
  cmake_parse_arguments(TEST "WINDOWS;SERIAL" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${TEST_SOURCES})
  target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES})
  if(TEST_WINDOWS)
    target_link_libraries(${name} PRIVATE forms_test_support)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(serial FALSE)
  if(TEST_SERIAL)
    set(serial TRUE)
  endif()
  # A window test that hangs in a nested loop fails after two minutes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120 RUN_SERIAL ${serial})
endfunction()

# Logic libraries link Qt Core, SQLite and the libraries below them only; the
# check below keeps widgets out of them, so every rule stays testable without
# a screen.
function(korvel_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib MATCHES "Qt6::(Gui|Widgets|PrintSupport)")
      message(FATAL_ERROR "${name} is a logic library and may not link ${lib}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVEL_LOGIC_LIBRARIES ${name})
endfunction()

# One GoogleTest program per subsystem (or finer), registered with ctest.
# Widget tests run on the offscreen platform; a program with GUI gets a main
# that makes the application object.
function(korvel_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_GUI)
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} korvel_testsupport korvel_ui_base GTest::gtest Qt6::Widgets)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} korvel_testsupport GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE KORVEL_TESTDATA="${CMAKE_SOURCE_DIR}/testdata")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Amsterdam"
    TIMEOUT 600)
endfunction()

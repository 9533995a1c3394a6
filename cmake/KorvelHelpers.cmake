# Logic libraries link Qt Core, SQLite and the libraries below them only;
# korvel_check_layers keeps widgets out of them, so every rule stays testable
# without a screen.
function(korvel_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY KORVEL_LOGIC_LIBRARIES ${name})
endfunction()

# The folders of src from the ground up, one step per entry, folders on the
# same step apart by commas: base (floor 0), frame (floor 1), the subsystems
# (floor 2) in the order their code stands on each other, app and tools
# (floor 3). A folder uses its own code and that of the steps below it; a
# folder beside it on the same step is as out of reach as one above it.
set(KORVEL_STEPS base frame "udp,calculator" masterdata "entry,results" "overviews,loftlists,transmission"
  "app,tools")

# The step of a folder of src in KORVEL_STEPS, or -1 for a folder that has
# none.
function(korvel_step folder out)
  set(step 0)
  foreach(entry IN LISTS KORVEL_STEPS)
    string(REPLACE "," ";" folders "${entry}")
    if(folder IN_LIST folders)
      set(${out} ${step} PARENT_SCOPE)
      return()
    endif()
    math(EXPR step "${step} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# Why code of folder may not use code of used, or empty when it may.
function(korvel_step_fault folder used out)
  set(fault "")
  korvel_step("${folder}" step)
  korvel_step("${used}" usedStep)
  if(step LESS 0)
    set(fault "${folder} has no place in KORVEL_STEPS")
  elseif(usedStep LESS 0)
    set(fault "${used} has no place in KORVEL_STEPS")
  elseif(NOT folder STREQUAL used)
    if(usedStep EQUAL step)
      set(fault "${used} stands beside ${folder}, not below it")
    elseif(usedStep GREATER step)
      set(fault "${used} stands above ${folder}")
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

function(_korvel_target_folder target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${dir})
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The targets a target links, directly, without generator expressions.
function(_korvel_links target out)
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(result "")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "\\$<" OR NOT TARGET "${link}")
      continue()
    endif()
    get_target_property(aliased ${link} ALIASED_TARGET)
    if(aliased)
      set(link ${aliased})
    endif()
    list(APPEND result ${link})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every target that a target reaches through its links and theirs.
function(_korvel_reached target out)
  set(todo ${target})
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    _korvel_links(${t} links)
    foreach(link IN LISTS links)
      if(NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_korvel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _korvel_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails the configure at the first circle of links through target, path
# being the targets that led to it. Static libraries in a circle still link,
# so nothing else would stop one.
function(_korvel_walk_links target path)
  get_property(state GLOBAL PROPERTY _KORVEL_LINK_WALK_${target})
  if(state STREQUAL "done")
    return()
  endif()
  list(APPEND path ${target})
  if(state STREQUAL "open")
    list(FIND path ${target} start)
    list(SUBLIST path ${start} -1 circle)
    list(JOIN circle " -> " text)
    message(FATAL_ERROR "These libraries link each other in a circle: ${text}")
  endif()
  set_property(GLOBAL PROPERTY _KORVEL_LINK_WALK_${target} open)
  _korvel_links(${target} links)
  foreach(link IN LISTS links)
    get_target_property(imported ${link} IMPORTED)
    if(NOT imported)
      _korvel_walk_links(${link} "${path}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _KORVEL_LINK_WALK_${target} done)
endfunction()

# Fails the configure when the targets of src link each other in a circle,
# when a logic library reaches Gui, Widgets or PrintSupport, also through
# another library, or when a target of src links one of a folder that is not
# below its own in KORVEL_STEPS.
function(korvel_check_layers)
  _korvel_targets_below(${CMAKE_SOURCE_DIR}/src targets)
  set(linked "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      list(APPEND linked ${target})
    endif()
  endforeach()
  foreach(target IN LISTS linked)
    _korvel_walk_links(${target} "")
  endforeach()

  get_property(logic GLOBAL PROPERTY KORVEL_LOGIC_LIBRARIES)
  foreach(lib IN LISTS logic)
    _korvel_links(${lib} direct)
    foreach(link IN LISTS direct)
      _korvel_reached(${link} reached)
      list(APPEND reached ${link})
      foreach(gui Qt6::Widgets Qt6::PrintSupport Qt6::Gui)
        if(gui IN_LIST reached)
          if(link STREQUAL gui)
            message(FATAL_ERROR "${lib} is a logic library and may not link ${gui}")
          endif()
          message(FATAL_ERROR "${lib} is a logic library and may not reach ${gui} through ${link}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  foreach(target IN LISTS linked)
    _korvel_target_folder(${target} folder)
    _korvel_links(${target} links)
    foreach(link IN LISTS links)
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      _korvel_target_folder(${link} linkFolder)
      korvel_step_fault("${folder}" "${linkFolder}" fault)
      if(fault)
        message(FATAL_ERROR "${target} may not link ${link}: ${fault}")
      endif()
    endforeach()
  endforeach()
endfunction()

# One GoogleTest program per subsystem (or finer), registered with ctest.
# Widget tests run on the offscreen platform; a program with GUI gets a main
# that makes the application object. Every test runs under the C locale: the
# programs show their dates and numbers in Dutch whatever the system's.
function(korvel_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_GUI)
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} korvel_testsupport korvel_ui_base GTest::gtest Qt6::Widgets)
    target_compile_definitions(${name} PRIVATE KORVEL_LAPTOPSCHERM="${CMAKE_SOURCE_DIR}/tests/support/laptopscherm.json")
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} korvel_testsupport GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE KORVEL_TESTDATA="${CMAKE_SOURCE_DIR}/testdata")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=Europe/Amsterdam"
    TIMEOUT 600)
endfunction()

# In the sanitizer build every program carries the hook that writes each
# report of the undefined-behaviour checks to a file as well
# (tests/support/ubsanmelding.cpp), also a program that only a test starts.
function(korvel_add_ubsan_hook)
  _korvel_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/ubsanmelding.cpp)
    endif()
  endforeach()
endfunction()

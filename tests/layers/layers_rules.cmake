# Run with cmake -DKORVEL_ROOT=<source folder> -DKORVEL_QT_GUI_HEADERS=<folders>
# -DWORK=<empty folder> -DKORVEL_GENERATOR=... -DKORVEL_MAKE_PROGRAM=...
# -DKORVEL_CXX=... -P: shows that the include check (KorvelLayers.cmake) and
# the link check of the configure pass a tree that keeps the floors and
# refuse each kind of fault, naming the file or the libraries.
cmake_minimum_required(VERSION 3.25)

set(failures "")

# Runs command; expected is "" for a run that must pass, else a text that
# its output must hold (white space counted as one space).
function(expect name expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\n]+" " " text "${out}${err}")
  string(REGEX REPLACE "[ \t\n]+" " " expected "${expected}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      set(failure "${name}: refused a tree without faults:\n${out}${err}")
    endif()
  elseif(rc EQUAL 0)
    set(failure "${name}: passed; expected a refusal with \"${expected}\"")
  else()
    string(FIND "${text}" "${expected}" at)
    if(at LESS 0)
      set(failure "${name}: refused without \"${expected}\":\n${out}${err}")
    endif()
  endif()
  if(failure)
    set(failures ${failures} "${failure}" PARENT_SCOPE)
  endif()
endfunction()

# The includes. A small src whose files use their own folder, the steps below
# them, Qt Core in logic and Qt Widgets and Gui in ui folders.
set(tree
  base/tekst.h "#include <QString>\n#include <QtCore/QList>\n#include <vector>\n"
  base/ui/venster.h "#include \"base/tekst.h\"\n#include <QDialog>\n#include <QtGui/QPainter>\n"
  frame/hoofd.h "#include \"base/tekst.h\"\n"
  udp/tudp.h "#include \"frame/hoofd.h\"\n"
  udp/ui/fmzoekudp.h "#include \"base/ui/venster.h\"\n#include \"udp/tudp.h\"\n"
  calculator/herlei.h "#include \"base/tekst.h\"\n"
  masterdata/ledenbst.h "#include \"udp/tudp.h\"\n"
  entry/inkrflst.h "#include \"masterdata/ledenbst.h\"\n#include \"calculator/herlei.h\"\n"
  entry/ui/fmleesudp.cpp "#include \"masterdata/ledenbst.h\"\n#include \"udp/ui/fmzoekudp.h\"\n"
  results/udpuits.h "#include \"udp/tudp.h\"\n"
  results/ui/fmuitslag.h "#include \"results/udpuits.h\"\n#include \"masterdata/ledenbst.h\"\n"
  overviews/kampstand.h "#include \"results/udpuits.h\"\n#include \"entry/inkrflst.h\"\n"
  app/hoofdbediening.h "#include \"masterdata/ledenbst.h\"\n"
  app/ui/fmhoofd.h "#include \"overviews/kampstand.h\"\n#include \"results/ui/fmuitslag.h\"\n"
)
# File, line added to it (a file of its own where it is new), why the check
# refuses it.
set(cases
  base/tekst.h "#include \"../app/ui/fmhoofd.h\"" "includes by a relative or absolute path"
  overviews/kampstand.h "#include \"results/ui/fmuitslag.h\"" "code outside a ui folder includes a ui folder"
  udp/tudp.h "#include \"overviews/kampstand.h\"" "overviews stands above udp"
  base/tekst.h "#include <QtWidgets/QDialog>" "code outside a ui folder includes Qt Gui"
  base/tekst.h "#include \"frame/hoofd.h\"" "frame stands above base"
  masterdata/ledenbst.h "# include <QPainter>" "code outside a ui folder includes Qt Gui"
  results/udpuits.h "#include \"entry/inkrflst.h\"" "entry stands beside results"
  udp/ui/fmzoekudp.h "#include \"masterdata/ledenbst.h\"" "masterdata stands above udp"
  udp/tudp.h "#include <results/ui/fmuitslag.h>" "results stands above udp"
  frame/hoofd.h "#\tinclude<qpainter.h>" "code outside a ui folder includes Qt Gui"
  udp/tudp.h "#include <QtGui>" "code outside a ui folder includes Qt Gui"
  app/hoofdbediening.h "#include \"QtPrintSupport/QPrinter\"" "code outside a ui folder includes Qt Gui"
  app/hoofdbediening.h "#include <qt6/QtWidgets/qwidget.h>" "code outside a ui folder includes Qt Gui"
  base/tekst.h "#include \"/usr/include/stdio.h\"" "includes by a relative or absolute path"
  app/ui/fmhoofd.h "#include \"udp/./tudp.h\"" "includes by a relative or absolute path"
  base/tekst.h "#include \"ui/venster.h\"" "includes a file of src not by its folder"
  udp/tudp.h "#include KORVEL_KOP" "includes through a macro"
  nieuw/lijst.h "#include \"base/tekst.h\"" "nieuw has no place"
)
# A file of each other kind that C++ is written in is read as well: one
# that keeps the floors passes, a fault planted in it is refused.
foreach(kind cpp cc cxx hh hpp hxx inl ipp)
  list(APPEND tree udp/udpdeel.${kind} "#include \"udp/tudp.h\"\n")
  list(APPEND cases udp/udpdeel.${kind} "#include \"overviews/kampstand.h\"" "overviews stands above udp")
endforeach()

function(write_tree)
  file(REMOVE_RECURSE ${WORK}/src)
  set(rest ${tree})
  while(rest)
    list(POP_FRONT rest file text)
    file(WRITE ${WORK}/src/${file} "#pragma once\n${text}")
  endwhile()
endfunction()

set(check ${CMAKE_COMMAND} -DKORVEL_SRC=${WORK}/src "-DKORVEL_QT_GUI_HEADERS=${KORVEL_QT_GUI_HEADERS}"
  -P ${KORVEL_ROOT}/cmake/KorvelLayers.cmake)
write_tree()
expect("includes without faults" "" ${check})
while(cases)
  list(POP_FRONT cases file line why)
  write_tree()
  if(EXISTS ${WORK}/src/${file})
    set(fault "src/${file}: ${line}: ${why}")
  else()
    set(fault "src/${file}: ${why}")
  endif()
  file(APPEND ${WORK}/src/${file} "${line}\n")
  expect("${file}: ${line}" "${fault}" ${check})
endwhile()

# The links, in a project that includes the same helpers: "folder=target"
# links the library of folder to target.
set(links
  "udp=korvel_masterdata" "in a circle: korvel_udp -> korvel_masterdata -> korvel_udp"
  "masterdata=korvel_results" "korvel_masterdata may not link korvel_results: results stands above masterdata"
  "entry=korvel_results" "korvel_entry may not link korvel_results: results stands beside entry"
  "base=korvel_results" "korvel_base may not link korvel_results: results stands above base"
  "udp=Qt6::Widgets" "korvel_udp is a logic library and may not link Qt6::Widgets"
  "entry=korvel_masterdata_ui" "korvel_entry is a logic library and may not reach Qt6::Widgets through korvel_masterdata_ui"
)
set(configure ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/links -B ${WORK}/links -G "${KORVEL_GENERATOR}"
  -DCMAKE_MAKE_PROGRAM=${KORVEL_MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${KORVEL_CXX} -DKORVEL_ROOT=${KORVEL_ROOT})
expect("links without faults" "" ${configure} -DEXTRA_LINKS=)
while(links)
  list(POP_FRONT links extra why)
  expect("links ${extra}" "${why}" ${configure} -DEXTRA_LINKS=${extra})
endwhile()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Every fault refused, every tree without faults passed")

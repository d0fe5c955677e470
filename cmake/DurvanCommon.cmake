# What every Durvan target shares: language level, warnings and Qt's strict string rules.
add_library(durvan_common INTERFACE)
target_compile_features(durvan_common INTERFACE cxx_std_20)
target_compile_options(durvan_common INTERFACE
  -Wall -Wextra -pedantic -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
target_compile_definitions(durvan_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG_OUTPUT>)
target_include_directories(durvan_common INTERFACE ${PROJECT_SOURCE_DIR}/src)

# durvan_add_library(NAME SOURCES ...): a static library of one subsystem folder.
function(durvan_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC durvan_common)
endfunction()

# durvan_add_test(NAME [GUI|PAINT] [RESOURCE_LOCK LOCK] SOURCES ... LIBS ...): one GoogleTest program
# under ctest, run offscreen. GUI gives it a QApplication, PAINT a QGuiApplication (logic that
# paints or reads pictures); other logic tests run on QCoreApplication.
# RESOURCE_LOCK keeps its tests from running at the same time as others holding the same lock
# (suites that start fake peers as processes).
function(durvan_add_test name)
  cmake_parse_arguments(ARG "GUI;PAINT" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(test_main durvan_testmain_gui)
  elseif(ARG_PAINT)
    set(test_main durvan_testmain_paint)
  else()
    set(test_main durvan_testmain_core)
  endif()
  target_link_libraries(${name} PRIVATE durvan_common ${test_main} ${ARG_LIBS}
    GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE DURVAN_PYTHON3="${DURVAN_PYTHON3}")
  set(lock_property "")
  if(ARG_RESOURCE_LOCK)
    set(lock_property RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DURVAN_TEST=1;DURVAN_SECRET_STORE=file"
               TIMEOUT 300
               ${lock_property})
endfunction()

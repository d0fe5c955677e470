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

# durvan_add_test(NAME [GUI] SOURCES ... LIBS ...): one GoogleTest program under ctest, run
# offscreen. GUI gives it a QApplication; logic tests run on QCoreApplication.
function(durvan_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(test_main durvan_testmain_gui)
  else()
    set(test_main durvan_testmain_core)
  endif()
  target_link_libraries(${name} PRIVATE durvan_common ${test_main} ${ARG_LIBS}
    GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DURVAN_TEST=1"
               TIMEOUT 300)
endfunction()

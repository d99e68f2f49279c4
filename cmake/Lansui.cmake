# Helpers shared by every folder's CMakeLists.

# lansui_library(<target> [LIBS ...])
# One static library made of every source file in the calling folder.
function(lansui_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${target} STATIC ${sources})
  # The moc step must run again when the folder gains or loses a file; its
  # own dependency tracking misses files added after the first build, so a
  # changed file list removes its stamp.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# lansui_tests([LIBS ...] [BOTH_ENGINES tst_a tst_b ...])
# Every tst_*.cpp in the calling folder becomes one QtTest program and one
# CTest test named after the file, run on the offscreen platform against a
# database file (label sqlite).  The programs named in BOTH_ENGINES run a
# second time as <name>_pg (label postgresql) with LANSUI_TEST_ENGINE set, so
# that their TestDatabase lives on the PostgreSQL server the PG* environment
# names; ./test starts a throw-away server for them.
function(lansui_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;BOTH_ENGINES" ${ARGN})
  set(environment
      QT_QPA_PLATFORM=offscreen
      LANSUI_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      ASAN_OPTIONS=detect_leaks=0
      LANSUI_XLS_HELPER=${PROJECT_BINARY_DIR}/lansui-xls)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  set(names "")
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    list(APPEND names ${name})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE lansui_testsupport ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment}" LABELS sqlite TIMEOUT 300)
  endforeach()
  foreach(name ${ARG_BOTH_ENGINES})
    # A misspelt name would quietly drop the test from the server run.
    if(NOT name IN_LIST names)
      message(FATAL_ERROR "lansui_tests: BOTH_ENGINES names ${name}, "
                          "which is no tst_*.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_test(NAME ${name}_pg COMMAND ${name})
    set_tests_properties(${name}_pg PROPERTIES
      ENVIRONMENT "${environment};LANSUI_TEST_ENGINE=postgresql" LABELS postgresql TIMEOUT 300)
  endforeach()
endfunction()

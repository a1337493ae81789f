# kerrow_add_test(NAME name LABEL core|ui SOURCES ... LIBS ...)
# Every test binary uses the shared deterministic main (C locale, offscreen
# platform, settings in a throw-away folder) and is registered with CTest.
function(kerrow_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE kerrow_test_main ${T_LIBS} GTest::gmock project_warnings)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KERROW_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;KERROW_SAMPLES=${CMAKE_SOURCE_DIR}/samples"
    TIMEOUT 300)
endfunction()

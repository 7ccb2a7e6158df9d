# The curve tool: prints one section's or one slope's curve for the oracle.
add_executable(zan-curve ${CMAKE_CURRENT_LIST_DIR}/ZanCurve.cpp)
target_link_libraries(zan-curve PRIVATE zan_filter)

# The distribution's python3 carries scipy; prefer it to any other on PATH.
find_program(ZAN_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZAN_SYSTEM_PYTHON3)
  find_program(ZAN_SYSTEM_PYTHON3 python3 REQUIRED)
endif()
add_test(NAME controls.CurveOracle
         COMMAND ${ZAN_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/curve_oracle.py $<TARGET_FILE:zan-curve>)
# Thousands of curves through a sanitizer build on a busy machine: slow, not stuck.
set_tests_properties(controls.CurveOracle PROPERTIES LABELS controls TIMEOUT 600)

zan_add_test(zan-filter-tests controls
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilterSectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CrossoverSlopesTest.cpp
  LIBS zan_filter)

zan_add_widget_test(zan-graph-tests controls
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GraphTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphReadoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphScreenshotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphNavigationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphLabelFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphCurveOperationsTest.cpp
  LIBS zan_graph)

# Filter mathematics: sections, tables, the per-graph Plot and the crossover
# cascade. No Qt at all, so its tests and the curve tool run headless.
add_library(zan_filter STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FrequencyGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrossoverSlopes.cpp
)
target_include_directories(zan_filter PUBLIC ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(zan_filter PROPERTIES AUTOMOC OFF)
# The grid loops select between computed values; without trap semantics
# (the editor never reads floating-point exception flags) they vectorise.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FilterSection.cpp PROPERTIES COMPILE_OPTIONS -fno-trapping-math)

# The response graph widget and its band overlay.
add_library(zan_graph STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LMyFFTDrawPhase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LMyFFTDrawPhase.h
  ${CMAKE_CURRENT_LIST_DIR}/GraphProperties.h
  ${CMAKE_CURRENT_LIST_DIR}/GraphCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphAxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphPainting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphMouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphLabelFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphReadout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelRaster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResponseGraphForm.cpp
)
target_link_libraries(zan_graph PUBLIC zan_filter Qt6::Widgets)

# The overview pages of the main window (compressor, delay, gain, matrix,
# gate) and the XY plot of their transfer curves.
zan_add_widget_test(zan-overview-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OverviewPagesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LXYPlotTest.cpp
  LIBS zan_editor)

# The refresh of the main window's controls from the parameter image and
# the drawing routines it uses.
zan_add_widget_test(zan-mainwindow-refresh-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RefreshTest.cpp
  LIBS zan_editor)

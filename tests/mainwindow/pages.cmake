# The twelve channel pages of the main window.
zan_add_widget_test(zan-channel-pages-tests mainwindow
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelPagesTest.cpp
  LIBS zan_editor)

# The faces of the two-state buttons and the legend chips, from their pixels.
zan_add_widget_test(zan-button-looks-tests mainwindow
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ButtonLooksTest.cpp
  LIBS zan_editor)

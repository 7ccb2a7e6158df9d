# The twelve channel pages of the main window.
zan_add_widget_test(zan-channel-pages-tests mainwindow
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelPagesTest.cpp
  LIBS zan_editor)

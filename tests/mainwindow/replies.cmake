zan_add_widget_test(zan-replies-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RepliesProcedureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RepliesDispatchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelReplyTest.cpp
  LIBS zan_editor zan_fakeproc)

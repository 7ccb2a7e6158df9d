# Layout, page switch, overlays of a page change and the language pass of
# the main window; the Updating guard.
zan_add_widget_test(zan-mainwindow-layout-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NameWalkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguagePassTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageSwitchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldWidthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdatingGuardTest.cpp
  LIBS zan_editor)

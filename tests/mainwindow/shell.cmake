find_package(Qt6 REQUIRED COMPONENTS Test)

zan_add_widget_test(zan-shell-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ShellTimersMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellHandlersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveDialogTest.cpp
  LIBS zan_app Qt6::Test)

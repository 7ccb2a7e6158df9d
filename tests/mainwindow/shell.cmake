find_package(Qt6 REQUIRED COMPONENTS Test)

zan_add_widget_test(zan-shell-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ShellTimersMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellHandlersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveDialogTest.cpp
  LIBS zan_app Qt6::Test)

# The application object's report of an exception that escapes an event
# handler; it is the test's own application object.
add_executable(zan-exception-report-tests ${CMAKE_CURRENT_LIST_DIR}/ExceptionReportTest.cpp)
target_link_libraries(zan-exception-report-tests PRIVATE zan_app GTest::gtest)
gtest_discover_tests(zan-exception-report-tests PROPERTIES LABELS mainwindow ENVIRONMENT QT_QPA_PLATFORM=offscreen
                     DISCOVERY_TIMEOUT 60)

# Band panels and the level meter (label controls).
find_package(Qt6 REQUIRED COMPONENTS Test)

zan_add_test(zan-panel-rules-tests controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PeqRulesTest.cpp
  LIBS zan_panels)

zan_add_widget_test(zan-panel-widget-tests controls
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PeqTypedEntryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PeqPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LProgressBarTest.cpp
  LIBS zan_panels Qt6::Test)

zan_add_widget_test(zan-panel-variant-tests controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PeqVariantsTest.cpp
  LIBS zan_panels Qt6::Test)

zan_add_widget_test(zan-mypeq-tests controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MyPEQTest.cpp
  LIBS zan_panels Qt6::Test)

# Band panels and the level meter: widgets of our own on Qt Widgets.
add_library(zan_panels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FramedGroupBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LProgressBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQAllpass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQ.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQGain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQHpLp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyPEQType8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqBypassButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqGridRounding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqNumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqPanelBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqPanelLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqSpinner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqTypedEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeqTypeList.cpp
)
target_include_directories(zan_panels PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zan_panels PUBLIC Qt6::Widgets zan_link zan_filter)

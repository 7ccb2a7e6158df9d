# The small controls the main window and the dialogs are built from.
add_library(zan_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditorLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LBitmapButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LMouseLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LPowerButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LTrackBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LUpDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LValueEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LXYPlot.cpp
)
target_include_directories(zan_widgets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zan_widgets PUBLIC Qt6::Widgets)

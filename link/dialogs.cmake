# The connect/scan and the ID/address dialogs: widgets, so a library apart
# from the link's others, which never link widgets. They call the main window
# and it calls them: zan_editor links this library back (mainwindow/).
add_library(zan_link_dialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FNetworkSetup.cpp
)
target_include_directories(zan_link_dialogs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zan_link_dialogs PUBLIC zan_editor Qt6::Widgets Qt6::SerialPort)

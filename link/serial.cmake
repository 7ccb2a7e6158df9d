# The serial link: a port opened by its device path with termios, a reader
# thread, and the serial transport. No Qt.
target_sources(zan_transport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LCommLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LCommProc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LSerialPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LSerialReader.cpp
)

# The USB link: the USB transport, the HID device behind an interface, and
# hidapi's hidraw backend beneath it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)

target_sources(zan_transport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HidReportDescriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LHidApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LUsbLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LUsbProc.cpp
)
target_link_libraries(zan_transport PRIVATE PkgConfig::HIDAPI)

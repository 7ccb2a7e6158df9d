# The fake's HID device, for the USB link. LHidDevice is a header of the
# link library, already on zan_link's include path.
target_sources(zan_fakeproc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FakeHidDevice.cpp)

# hidapi's calls answered by the fake HID device inside the program under
# test: the USB end-to-end script puts this library in front of hidapi with
# LD_PRELOAD. It exports the hid_* functions and nothing else. A shared
# library takes position-independent code only, so the fake and the parts of
# the link library it uses are built so.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FAKEHID_HIDAPI REQUIRED hidapi-hidraw)
add_library(zan-fakehid SHARED ${CMAKE_CURRENT_LIST_DIR}/FakeHidApi.cpp)
target_include_directories(zan-fakehid PRIVATE ${FAKEHID_HIDAPI_INCLUDE_DIRS})
target_link_libraries(zan-fakehid PRIVATE zan_fakeproc)
target_link_options(zan-fakehid PRIVATE -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/FakeHidApi.map)
set_target_properties(zan-fakehid PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  AUTOMOC OFF
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/FakeHidApi.map)
set_target_properties(zan_fakeproc zan_link PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The fake's HID device, for the USB link. LHidDevice is a header of the
# link library, already on zan_link's include path.
target_sources(zan_fakeproc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FakeHidDevice.cpp)

# The USB link: its transport's give-up rule, reports to and from a fake HID
# device, the report descriptor, and threads at once.
zan_add_test(zan-usb-tests link
  SOURCES
    HidReportDescriptorTest.cpp
    UsbLinkTest.cpp
    UsbStressTest.cpp
    UsbTimingTest.cpp
  LIBS zan_transport zan_fakeproc
)
set_target_properties(zan-usb-tests PROPERTIES AUTOMOC OFF)

# The serial link: its transport alone, and the link against the fake
# processor over a pseudo-terminal.
zan_add_test(zan-serial-tests link
  SOURCES
    SerialProcTest.cpp
    SerialLinkTest.cpp
    SerialStressTest.cpp
  LIBS zan_transport zan_fakeproc
)
set_target_properties(zan-serial-tests PROPERTIES AUTOMOC OFF)

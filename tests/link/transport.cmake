# The transports: queue, timing, reception, closing, and two threads at once.
# The fake processor's library gives the stress test its frame codec.
zan_add_test(zan-transport-tests link
  SOURCES
    SendQueueTest.cpp
    TransportQueueTest.cpp
    TransportTimingTest.cpp
    TransportReceiveTest.cpp
    TransportCloseTest.cpp
    TransportStressTest.cpp
  LIBS zan_transport zan_fakeproc
)
set_target_properties(zan-transport-tests PROPERTIES AUTOMOC OFF)

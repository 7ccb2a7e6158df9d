# The transports: queue, timing, reception, closing, and two threads at once.
zan_add_test(zan-transport-tests link
  SOURCES
    TransportQueueTest.cpp
    TransportTimingTest.cpp
    TransportReceiveTest.cpp
    TransportCloseTest.cpp
    TransportStressTest.cpp
  LIBS zan_transport
)
set_target_properties(zan-transport-tests PROPERTIES AUTOMOC OFF)

# The connection procedure with a recording owner in place of the window:
# no Qt, so that it also runs under ThreadSanitizer.
zan_add_test(zan-procedure-tests link
  SOURCES
    ConnectionDispatchTest.cpp
    ConnectionPresetsTest.cpp
    ConnectionProcedureTest.cpp
    LevelReadingTest.cpp
  LIBS zan_link zan_fakeproc zan_test_common
)
set_target_properties(zan-procedure-tests PROPERTIES AUTOMOC OFF)

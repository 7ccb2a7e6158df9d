# The fake processor behind a pseudo-terminal, for the serial link's tests.
target_sources(zan_fakeproc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FakePtyServer.cpp)

# The link objects on Qt's side: the network link with its socket, and the
# adapter that hands a link's frames, events and traffic lines to the window
# thread. Qt Core and Network only, never widgets.
find_package(Qt6 REQUIRED COMPONENTS Core Network)
add_library(zan_links STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LNetLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LWindowLink.cpp
)
target_include_directories(zan_links PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zan_links PUBLIC zan_transport Qt6::Core Qt6::Network)

# What each link object passes on from its transport to the window. No Qt:
# the USB and serial links in zan_transport use it too.
target_sources(zan_transport PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LLinkRelay.cpp)

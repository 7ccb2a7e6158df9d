# The connection procedure and the reply dispatch, with the level meters'
# decoding: driven by frames, reporting through LConnectionOwner.
target_sources(zan_link PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LLevelReading.cpp
)

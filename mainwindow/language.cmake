# The two text tables and their lookup: no Qt, so the tables are tested
# without a window.
add_library(zan_language STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LanguageTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LanguageTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LanguageTableEnglish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LanguageTableChinese.cpp
)
target_include_directories(zan_language PUBLIC ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(zan_language PROPERTIES AUTOMOC OFF)

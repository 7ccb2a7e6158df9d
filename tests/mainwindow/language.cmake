zan_add_test(zan-language-tests mainwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LanguageTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageTextsTest.cpp
  LIBS zan_language)
set_target_properties(zan-language-tests PROPERTIES AUTOMOC OFF)

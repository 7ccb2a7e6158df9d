/*
 * Builds both language tables once and picks one by name for each lookup.
 */
#include "LanguageTexts.h"

LLanguageTexts::LLanguageTexts()
    : english_(EnglishTableLines()), simplified_(SimplifiedTableLines())
{
}

const LLanguageTable& LLanguageTexts::Table(std::string_view language) const
{
    return language == LanguageName::ChineseGB ? simplified_ : english_;
}

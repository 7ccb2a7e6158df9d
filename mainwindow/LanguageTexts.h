#pragma once

#include "LanguageTable.h"

#include <span>
#include <string_view>

// Names of the languages as the main window keeps them.
namespace LanguageName {
inline constexpr std::string_view English = "English";
inline constexpr std::string_view ChineseGB = "ChineseGB";
// Has a (hidden) menu item but no table; it reads the English table.
inline constexpr std::string_view ChineseBIG5 = "ChineseBIG5";
}

// The built-in tables as lines (moEnglish and moSimplified of the main
// window): same sections, same key lines in the same order, UTF-8 texts.
std::span<const std::string_view> EnglishTableLines();
std::span<const std::string_view> SimplifiedTableLines();

// Both tables, indexed once; the main window owns one of these.
class LLanguageTexts {
public:
    LLanguageTexts();

    // "ChineseGB" selects the simplified-Chinese table; every other name,
    // "ChineseBIG5" included, the English one, so a lookup always finds a
    // table. Names are compared exactly.
    const LLanguageTable& Table(std::string_view language) const;

    // The text of key in the named language (see LLanguageTable::Text).
    std::string_view Text(std::string_view language, std::string_view key) const
    {
        return Table(language).Text(key);
    }

    const LLanguageTable& English() const { return english_; }
    const LLanguageTable& Simplified() const { return simplified_; }

private:
    LLanguageTable english_;
    LLanguageTable simplified_;
};

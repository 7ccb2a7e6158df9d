#pragma once

#include <QString>

#include <array>
#include <functional>

class PeqPanelBase;

// The language keys of a band panel's names and their English texts: the
// seven type names, then the bypass caption.
struct PeqLanguageText {
    const char* key;
    const char* english;
};
inline constexpr std::array<PeqLanguageText, 8> PeqLanguageTexts{{
    {"SID_EQ_TYPE0", "Peak"},
    {"SID_EQ_TYPE1", "Low Shelf"},
    {"SID_EQ_TYPE2", "High Shelf"},
    {"SID_EQ_TYPE3", "Low Pass"},
    {"SID_EQ_TYPE4", "High Pass"},
    {"SID_EQ_TYPE5", "Allpass1"},
    {"SID_EQ_TYPE6", "Allpass2"},
    {"SID_EQ_BYPASS", "Bypass"},
}};

// The owner's sequence on a change of language: every type name the panel
// has (up to seven) and the bypass caption from lookup, then ChangeLanguage.
// A key the lookup gives no text for takes its English text.
void ApplyPeqLanguage(PeqPanelBase& panel, const std::function<QString(const char* key)>& lookup);

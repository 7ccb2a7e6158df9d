/*
 * Hands a panel its type names and bypass caption, each from the lookup or, when there is no
 * lookup or its text is empty, from the English table, and then has the panel show them.
 */
#include "PeqLanguage.h"

#include "PeqPanelBase.h"

#include <algorithm>

namespace {
QString TextOf(const PeqLanguageText& entry, const std::function<QString(const char*)>& lookup)
{
    QString text = lookup ? lookup(entry.key) : QString();
    return text.isEmpty() ? QString::fromUtf8(entry.english) : text;
}
}

void ApplyPeqLanguage(PeqPanelBase& panel, const std::function<QString(const char* key)>& lookup)
{
    // The table's last entry is the bypass caption, not a type, hence the minus one.
    const int types = std::min(panel.TypeCount(), static_cast<int>(PeqLanguageTexts.size()) - 1);
    for (int i = 0; i < types; ++i)
        panel.SetEqTypeString(TextOf(PeqLanguageTexts[i], lookup), i);
    panel.SetBypassString(TextOf(PeqLanguageTexts.back(), lookup));
    panel.ChangeLanguage();
}

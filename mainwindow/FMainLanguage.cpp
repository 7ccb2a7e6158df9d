#include "FMain.h"

QString TfmMain::GetLanguageText(const QString& key) const
{
    return QString::fromUtf8(texts_.Text(Language.toStdString(), key.toStdString()));
}
void TfmMain::ApplyLanguage() {}
void TfmMain::SelectLanguage(int) {}

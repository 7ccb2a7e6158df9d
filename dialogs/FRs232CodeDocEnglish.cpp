/*
 * Sets up the English command reference: its language, title and a window size of its own.
 */
#include "FRs232CodeDocEnglish.h"

TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;

TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* parent)
    : LRs232CodeDoc(QStringLiteral("fmRs232CodeEnglish"), Language::English, QStringLiteral("RS232 Protocal Code"),
                    QSize(754, 662), parent)
{
}

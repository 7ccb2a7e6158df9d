/*
 * Sets up the Chinese command reference: its language, title and window size.
 */
#include "FRs232CodeDoc.h"

TfmRs232Code* fmRs232Code = nullptr;

TfmRs232Code::TfmRs232Code(QWidget* parent)
    : LRs232CodeDoc(QStringLiteral("fmRs232Code"), Language::Chinese, QStringLiteral("232通讯协议控制代码"),
                    QSize(744, 671), parent)
{
}

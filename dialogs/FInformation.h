#pragma once

#include "LDialog.h"

class QLabel;

// Shows one message; the caller puts the text into lbMessage first.
class TfmInformation : public LDialog
{
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* parent = nullptr);

    QLabel* lbMessage;
};

extern TfmInformation* fmInformation;

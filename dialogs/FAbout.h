#pragma once

#include "LDialog.h"

class QLabel;
class QPushButton;
class QShowEvent;

// The editor's name, version and year; OK (or Esc) closes it.
class TfmAbout : public LDialog
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);

    void btnOKClick();

    QLabel* const Label1;
    QLabel* const Label2;
    QLabel* const Label3;
    QPushButton* const btnOK;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmAbout* fmAbout;

#pragma once

#include "LDialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The names of all twelve channels at once: OK stores and sends each name
// that changed, Cancel leaves them all.
class TfmChNameList : public LDialog
{
    Q_OBJECT
public:
    static constexpr int Channels = 12;
    static constexpr int NameSize = 8;

    explicit TfmChNameList(QWidget* parent = nullptr);

    void btnOKClick();
    void btnCancelClick();

    // edMatrixChNameInA .. edMatrixChNameOut8, in channel order.
    std::array<QLineEdit*, Channels> edMatrixChName{};
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    // Escape and the close box leave as Cancel does.
    void reject() override;

protected:
    // Every showing starts from the stored names.
    void showEvent(QShowEvent* event) override;
};

extern TfmChNameList* fmChNameList;

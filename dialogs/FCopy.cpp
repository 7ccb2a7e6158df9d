/*
 * Builds two boxes of the same shape from the Sides table, one for inputs and one for outputs,
 * each with a source list, a destination list and a copy button. The button's tag tells the shared
 * click handler which side was used. The handler turns the two list positions into channel numbers
 * and leaves the copying to the main window. The dialog stays open after a copy.
 */
#include "FCopy.h"

#include "ControlTag.h"
#include "FMain.h"
#include "ParameterImage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TfmCopy* fmCopy = nullptr;

namespace {

struct Side {
    const char* group;
    const char* caption;
    const char* source;
    const char* destination;
    const char* button;
    int first;  // the side's first channel
    int count;
};

// The order matters: a side's position here becomes its button's tag and its index in lists and
// buttons, so inputs must stay at 0 and outputs at 1.
constexpr Side Sides[] = {
    {"gbInCopy", " In ", "cbInSource", "cbInDestination", "bnInChCopy", 0, Layout::Inputs},
    {"gbOutCopy", " Out ", "cbOutSource", "cbOutDestination", "bnOutChCopy", Layout::Inputs, Layout::Outputs},
};

}  // namespace

TfmCopy::TfmCopy(QWidget* parent) : LDialog(QStringLiteral("fmCopy"), parent)
{
    setFixedSize(316, 200);
    setWindowTitle(QStringLiteral("Channel Copy"));
    QComboBox* lists[2][2] = {};
    QPushButton* buttons[2] = {};
    for (int tag = 0; tag < 2; ++tag) {
        const Side& side = Sides[tag];
        auto* group = Add<QGroupBox>(QString::fromLatin1(side.group), QRect(12, 8 + tag * 72, 292, 64));
        group->setTitle(QString::fromLatin1(side.caption));
        auto* source = new QComboBox(group);
        auto* destination = new QComboBox(group);
        auto* arrow = new QLabel(QStringLiteral("=>"), group);
        auto* button = new QPushButton(group);
        source->setObjectName(QString::fromLatin1(side.source));
        destination->setObjectName(QString::fromLatin1(side.destination));
        button->setObjectName(QString::fromLatin1(side.button));
        source->setGeometry(12, 26, 72, 24);
        arrow->setGeometry(92, 26, 24, 24);
        arrow->setAlignment(Qt::AlignCenter);
        destination->setGeometry(124, 26, 72, 24);
        button->setGeometry(204, 24, 76, 28);
        button->setText(QStringLiteral("Copy"));
        for (QComboBox* list : {source, destination}) {
            // A typed text could name no channel: only the items are offered.
            list->setEditable(false);
            for (int ch = side.first; ch < side.first + side.count; ++ch)
                list->addItem(TfmMain::ChannelSuffix(ch));
        }
        source->setCurrentIndex(0);
        // Starts on the second channel, so the lists do not open with a channel copied onto
        // itself.
        destination->setCurrentIndex(1);
        SetTag(button, tag);
        connect(button, &QPushButton::clicked, this, [this, button] { bnInChCopyClick(button); });
        lists[tag][0] = source;
        lists[tag][1] = destination;
        buttons[tag] = button;
    }
    cbInSource = lists[0][0];
    cbInDestination = lists[0][1];
    bnInChCopy = buttons[0];
    cbOutSource = lists[1][0];
    cbOutDestination = lists[1][1];
    bnOutChCopy = buttons[1];
    bnExit = Add<QPushButton>(QStringLiteral("bnExit"), QRect(118, 160, 80, 28));
    bnExit->setText(QStringLiteral("Exit"));
    connect(bnExit, &QPushButton::clicked, this, &TfmCopy::bnExitClick);
}

// Texts are fetched at each showing rather than once in the constructor, so a language change in
// between is picked up.
void TfmCopy::showEvent(QShowEvent* event)
{
    if (fmMain) {
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_COPY_TITLE")));
        bnInChCopy->setText(fmMain->GetLanguageText(QStringLiteral("SID_COPY")));
        bnOutChCopy->setText(fmMain->GetLanguageText(QStringLiteral("SID_COPY")));
        bnExit->setText(fmMain->GetLanguageText(QStringLiteral("SID_EXIT")));
    }
    LDialog::showEvent(event);
}

void TfmCopy::bnInChCopyClick(QObject* sender)
{
    const bool outputs = Tag(sender) == 1;
    const QComboBox* source = outputs ? cbOutSource : cbInSource;
    const QComboBox* destination = outputs ? cbOutDestination : cbInDestination;
    // No item chosen names no channel: nothing is copied.
    if (!fmMain || source->currentIndex() < 0 || destination->currentIndex() < 0)
        return;
    // List positions count from the start of a side, channel numbers run over both sides. With
    // four inputs, position 2 in an output list is channel 2 + 4 = 6.
    const int first = outputs ? Layout::Inputs : 0;
    fmMain->CopyChannel(source->currentIndex() + first, destination->currentIndex() + first, true);
}

void TfmCopy::bnExitClick()
{
    // The qualified call reaches the base class directly. An unqualified reject() would enter the
    // override below, which calls this method again without end.
    LDialog::reject();
}

void TfmCopy::reject()
{
    bnExitClick();
}

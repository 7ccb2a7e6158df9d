/*
 * Lets the user pick a test source and a sine frequency and sends each pick to the processor. The
 * radio buttons and the frequency list both end in Send, which checks the ranges, updates the
 * unit's image and sends the work mode frame. ShowTestSignal goes the other way and sets the
 * controls with their signals blocked. The order of Sources(), the button tags and the source
 * numbers have to agree, as do the list rows and the sine indices.
 */
#include "FTest.h"

#include "Commands.h"
#include "ControlTag.h"
#include "FMain.h"
#include "LUnitControl.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

TfmTest* fmTest = nullptr;

namespace {

// Index i is the processor's sine index i.
constexpr const char* SineFrequencyItems[TfmTest::SineFrequencies] = {
    "20Hz", "25Hz", "31.5Hz", "40Hz", "50Hz", "63Hz", "80Hz", "100Hz",
    "125Hz", "160Hz", "200Hz", "250Hz", "315Hz", "400Hz", "500Hz", "630Hz",
    "800Hz", "1KHz", "1.25KHz", "1.6KHz", "2KHz", "2.5KHz", "3.15KHz", "4KHz",
    "5KHz", "6.3KHz", "8KHz", "10KHz", "12.5KHz", "16KHz", "20KHz",
};

// The place of rbSineWave in Sources(), and also the highest source Send accepts.
constexpr int SineSource = 3;

}  // namespace

TfmTest::TfmTest(QWidget* parent)
    : LDialog(QStringLiteral("fmTest"), parent),
      rbAnalogIn(Add<QRadioButton>(QStringLiteral("rbAnalogIn"), QRect(32, 20, 140, 24))),
      rbPinkNoise(Add<QRadioButton>(QStringLiteral("rbPinkNoise"), QRect(32, 52, 140, 24))),
      rbWhiteNoise(Add<QRadioButton>(QStringLiteral("rbWhiteNoise"), QRect(32, 84, 140, 24))),
      rbSineWave(Add<QRadioButton>(QStringLiteral("rbSineWave"), QRect(32, 116, 120, 24))),
      cbSineFreq(Add<QComboBox>(QStringLiteral("cbSineFreq"), QRect(160, 116, 96, 24))),
      bnExit(Add<QPushButton>(QStringLiteral("bnExit"), QRect(101, 162, 80, 28)))
{
    setFixedSize(282, 208);
    setWindowTitle(QStringLiteral("Input Signal Select"));
    rbAnalogIn->setText(QStringLiteral("Analog Input"));
    rbPinkNoise->setText(QStringLiteral("Pink Noise"));
    rbWhiteNoise->setText(QStringLiteral("White Noise"));
    rbSineWave->setText(QStringLiteral("Sine Wave"));
    bnExit->setText(QStringLiteral("Exit"));
    // Checked before the signals are connected, so building the dialog sends nothing.
    rbAnalogIn->setChecked(true);
    cbSineFreq->setEditable(false);
    for (const char* item : SineFrequencyItems)
        cbSineFreq->addItem(QString::fromLatin1(item));
    cbSineFreq->setCurrentIndex(0);

    const auto sources = Sources();
    for (int tag = 0; tag < static_cast<int>(sources.size()); ++tag) {
        QRadioButton* button = sources[static_cast<std::size_t>(tag)];
        // The position in Sources() becomes the tag that rbAnalogInClick later reads as the
        // source, 0 for analogue up to 3 for sine.
        SetTag(button, tag);
        // A button that becomes selected, by the user or by the list, sends.
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            // A change toggles two buttons, the old one with false and the new one with true;
            // sending on true alone gives one frame for the change.
            if (on)
                rbAnalogInClick(button);
        });
    }
    // Only the user's pick: the refresh sets the index without sending.
    connect(cbSineFreq, &QComboBox::activated, this, &TfmTest::cbSineFreqSelect);
    connect(bnExit, &QPushButton::clicked, this, &TfmTest::bnExitClick);
}

void TfmTest::showEvent(QShowEvent* event)
{
    // Captions are read at each showing, so a change of language appears the next time; without a
    // main window the constructor's English texts stay.
    if (fmMain) {
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_TEST_TITLE")));
        bnExit->setText(fmMain->GetLanguageText(QStringLiteral("SID_EXIT")));
        rbAnalogIn->setText(fmMain->GetLanguageText(QStringLiteral("SID_ANALOG_IN")));
        rbWhiteNoise->setText(fmMain->GetLanguageText(QStringLiteral("SID_WHITE_IN")));
        rbPinkNoise->setText(fmMain->GetLanguageText(QStringLiteral("SID_PINK_IN")));
        rbSineWave->setText(fmMain->GetLanguageText(QStringLiteral("SID_SINE_IN")));
    }
    LDialog::showEvent(event);
}

void TfmTest::ShowTestSignal(std::uint16_t source, std::uint16_t sineIndex)
{
    const auto sources = Sources();
    if (source < sources.size()) {
        // Blocking the newly checked button is enough: the one it replaces toggles to false, which
        // the handler ignores.
        QSignalBlocker quiet(sources[source]);
        sources[source]->setChecked(true);
    }
    if (sineIndex < SineFrequencies) {
        QSignalBlocker quiet(cbSineFreq);
        cbSineFreq->setCurrentIndex(sineIndex);
    }
}

void TfmTest::rbAnalogInClick(QObject* sender)
{
    // During an update the button still changes on screen, but neither the image nor the processor
    // is touched.
    if (!fmMain || fmMain->IsUpdating())
        return;
    Send(Tag(sender), cbSineFreq->currentIndex());
}

void TfmTest::cbSineFreqSelect(int index)
{
    if (!fmMain || fmMain->IsUpdating() || index < 0)
        return;
    // Selecting the sine button (when another was selected) already sends
    // the sine source with this index; the list's own frame follows it.
    rbSineWave->setChecked(true);
    // From pink noise, picking "1KHz" (index 17) sends source 3 with index 17 through the button
    // and again here; with sine already selected, only this frame goes out.
    Send(SineSource, index);
}

void TfmTest::Send(int source, int sineIndex)
{
    // A list with no item chosen names no frequency: nothing is sent.
    if (!fmMain || source < 0 || source > SineSource || sineIndex < 0 || sineIndex >= SineFrequencies)
        return;
    // The range check above leaves 0..3 and 0..30, so both values fit a byte unchanged.
    const auto s = static_cast<std::uint8_t>(source);
    const auto i = static_cast<std::uint8_t>(sineIndex);
    // The image keeps the choice for the refresh; the frame is the dialog's.
    if (LUnitControl* unit = fmMain->Unit())
        unit->SetTestSignal(s, i);
    // Sent even when there is no unit whose image could be updated.
    fmMain->SendCommand(CM_QDR_WORK_MODE(fmMain->GetDeviceId(), s, i), true, FrameModeFramed);
}

void TfmTest::bnExitClick()
{
    // Names the base class on purpose: this class's reject() calls bnExitClick, so a plain
    // reject() would recurse without end.
    LDialog::reject();
}

void TfmTest::reject()
{
    bnExitClick();
}

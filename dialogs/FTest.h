#pragma once

#include "LDialog.h"

#include <array>
#include <cstdint>

class QComboBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

// Chooses the processor's test signal: the analogue input, pink or white
// noise, or a sine at one of the third-octave frequencies. Each choice is
// kept in the parameter image and sent at once.
class TfmTest : public LDialog
{
    Q_OBJECT
public:
    static constexpr int SineFrequencies = 31;

    explicit TfmTest(QWidget* parent = nullptr);

    // Shows the image's source and sine index, sending nothing; values
    // outside the lists leave that control as it was.
    void ShowTestSignal(std::uint16_t source, std::uint16_t sineIndex);

    // Any of the four radio buttons: its Tag is the source.
    void rbAnalogInClick(QObject* sender);
    void cbSineFreqSelect(int index);
    void bnExitClick();

    QRadioButton* rbAnalogIn;
    QRadioButton* rbPinkNoise;
    QRadioButton* rbWhiteNoise;
    QRadioButton* rbSineWave;
    QComboBox* cbSineFreq;
    QPushButton* bnExit;

public slots:
    // Escape and the close box leave as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // In Tag order: analogue, pink, white, sine.
    std::array<QRadioButton*, 4> Sources() const { return {rbAnalogIn, rbPinkNoise, rbWhiteNoise, rbSineWave}; }
    void Send(int source, int sineIndex);
};

extern TfmTest* fmTest;

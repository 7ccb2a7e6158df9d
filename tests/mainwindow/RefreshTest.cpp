// The refresh of the main window's controls from the parameter image: a
// crafted image (fed in as the processor's 22 blocks) against the texts,
// positions and states it must show, values beyond the controls' lists, a
// control that is missing, and that nothing is sent.
#include "FMain.h"

#include "LBitmapButton.h"
#include "LCmd.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "LXYPlot.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Counts what the model hands to the window for sending.
class RecordingMain : public TfmMain
{
public:
    // Replaces the real sending, so a command ends here and leaves only the count.
    void SendCommand(const LCmd&, bool, int) override { ++sent; }
    int sent = 0;
};

// FormCreate already does a first refresh of its own, so each refresh a test asks for is at least
// the second one. That matters for the transfer plots, which the first refresh leaves alone.
std::unique_ptr<RecordingMain> MakeWindow()
{
    auto w = std::make_unique<RecordingMain>();
    w->FormCreate();
    // The test never lets the window try to reach a processor.
    for (QTimer* timer : w->findChildren<QTimer*>())
        timer->stop();
    // Cleared last, so that the tests count only what happens after start-up.
    w->sent = 0;
    return w;
}

// Throws instead of returning null, which GoogleTest reports as a failure of the running test.
// Callers can use the reference without a check. A control of another type counts as missing as
// well.
template <typename T = QWidget>
T& Need(const TfmMain& w, const QString& name)
{
    T* control = w.Find<T>(name);
    if (!control)
        throw std::runtime_error("missing control " + name.toStdString());
    return *control;
}

// Tries the value edit, then the label, then any button, so one table can mix all three kinds. The
// last step goes through Need, so a misspelt name throws instead of giving an empty text.
QString Text(const TfmMain& w, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* edit = w.Find<LValueEdit>(n))
        return edit->text();
    if (auto* label = w.Find<QLabel>(n))
        return label->text();
    return Need<QAbstractButton>(w, n).text();
}

// Up-downs and track bars are separate classes with a Position of their own; a name that is
// neither throws.
int Position(const TfmMain& w, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* upDown = w.Find<LUpDown>(n))
        return upDown->Position();
    return Need<LTrackBar>(w, n).Position();
}

bool Down(const TfmMain& w, const char* name)
{
    return Need<LBitmapButton>(w, QString::fromLatin1(name)).Down();
}

// An image to feed as the processor's current-settings blocks.
class Image
{
public:
    // Starts from the default image, so a test writes only the fields that matter to it and the
    // rest keep valid values.
    Image() : bytes_(DefaultImage()) {}

    // Takes the field as a pointer to member because the offset is looked up in the field table of
    // that channel. One call thus serves any channel, whatever table FieldsOf returns for it.
    std::size_t At(int ch, std::size_t Layout::ChannelFields::*field) const
    {
        return ChannelBlock(ch) + FieldsOf(ch).*field;
    }
    void Word(std::size_t at, std::uint16_t v) { WriteWord(bytes_, at, v); }
    void Byte(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    // Fills the whole field: shorter text is padded with zeros, longer text is cut at size. Text
    // of exactly that size gets no terminator, which the name cases below rely on.
    void Bytes(std::size_t at, const std::string& text, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            bytes_[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    }
    // The name takes the first 8 bytes of a channel's block.
    void Name(int ch, const std::string& text) { Bytes(ChannelBlock(ch), text, 8); }
    // A band takes 6 bytes: gain word, frequency word, Q byte, type byte. The band counts from 0,
    // so band 8, the ninth, starts 48 bytes into the field.
    void Band(int ch, int band, std::uint16_t gain, std::uint16_t freq, std::uint8_t q, std::uint8_t type)
    {
        const std::size_t at = At(ch, &Layout::ChannelFields::peq) + 6 * static_cast<std::size_t>(band);
        Word(at, gain);
        Word(at + 2, freq);
        Byte(at + 4, q);
        Byte(at + 5, type);
    }
    // Gate: attack, release, hold, threshold words at input bytes 8..15.
    void Gate(int ch, std::uint16_t attack, std::uint16_t release, std::uint16_t hold, std::uint16_t threshold)
    {
        // The gate words follow the 8-byte name directly. The offset is fixed, not looked up, so
        // it fits input channels only.
        const std::size_t at = ChannelBlock(ch) + 8;
        Word(at, attack);
        Word(at + 2, release);
        Word(at + 4, hold);
        Word(at + 6, threshold);
    }
    // Writes 8 bytes at a fixed offset that fits output channels only: ratio at 70, knee at 71,
    // then attack, release and threshold words at 72, 74 and 76.
    void Comp(int ch, std::uint8_t ratio, std::uint8_t knee, std::uint16_t attack, std::uint16_t release,
              std::uint16_t threshold)
    {
        const std::size_t at = ChannelBlock(ch) + 70;
        Byte(at, ratio);
        Byte(at + 1, knee);
        Word(at + 2, attack);
        Word(at + 4, release);
        Word(at + 6, threshold);
    }
    // A slope code of 0 means that the filter is bypassed; codes from 1 on choose an item of the
    // slope list.
    void Cut(int ch, std::uint16_t hpFreq, std::uint8_t hpSlope, std::uint16_t lpFreq, std::uint8_t lpSlope)
    {
        Word(At(ch, &Layout::ChannelFields::highPassFreq), hpFreq);
        Byte(At(ch, &Layout::ChannelFields::highPassSlope), hpSlope);
        Word(At(ch, &Layout::ChannelFields::lowPassFreq), lpFreq);
        Byte(At(ch, &Layout::ChannelFields::lowPassSlope), lpSlope);
    }

    // 22 blocks of 50 bytes, each led by its number.
    void FeedTo(LUnitControl& unit) const
    {
        for (int k = 0; k < Layout::CurrentBlocks; ++k) {
            std::vector<std::uint8_t> payload(1 + Layout::BlockSize, 0);
            payload[0] = static_cast<std::uint8_t>(k);
            for (std::size_t i = 0; i < Layout::BlockSize; ++i) {
                const std::size_t at = Layout::BlockSize * static_cast<std::size_t>(k) + i;
                // Bytes past the end of the image stay zero, so the last block always has its full
                // length even when the image does not fill it.
                if (at < bytes_.size())
                    payload[1 + i] = bytes_[at];
            }
            unit.ReceiveCurrentBlock(payload);
        }
    }

private:
    ImageBytes bytes_;
};

// Channel numbers: InA..InD 0..3, Out1..Out8 4..11.
Image CraftedImage()
{
    Image m;
    m.Bytes(2, "Stage Left Mix", 14);      // 14 characters, no NUL
    m.Name(0, "Kick Drm");                 // 8 characters, no NUL
    // The explicit length of 8 keeps the bytes after the NUL; built from the bare literal, the
    // string would end at "Vox". The window must show "Vox" and ignore the rest of the field.
    m.Name(1, std::string("Vox\0junk", 8));
    m.Name(2, "Bass Gt\xC3");              // a 2-byte character cut off by the field's end
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // "cho" is one.
    m.Name(3, "\xC3\x89" "cho");           // "Écho"
    m.Name(4, "Sub L");

    // Gain words (position = word - 280).
    const std::uint16_t gains[] = {0, 80, 300, 400, 79, 999, 280};
    // Reaches both parts of the gain scale. From position -200 up a step is 0.1 dB, so word 300 is
    // position 20 and +2.0 dB. Below that a step is 0.5 dB: word 79 is position -201 and -20.5 dB,
    // word 0 is -280 and -60.0 dB. Word 999 is limited to position 120, +12.0 dB.
    for (int ch = 0; ch < 7; ++ch)
        m.Word(m.At(ch, &Layout::ChannelFields::gain), gains[ch]);

    // Times show as word + 1 in milliseconds, so 99 gives 100ms. The threshold is word / 2 - 90 in
    // dB, so 0 gives -90.0dB and 180 gives +0.0dB. InC's release of 1 lies below its bar, which
    // starts at 9, and shows 10ms.
    m.Gate(0, 0, 99, 998, 0);
    m.Gate(1, 998, 2999, 9, 180);
    m.Gate(2, 5000, 1, 5000, 9999);  // beyond every bar

    // The threshold is (word - 180) / 2 in dB: 155 gives -12.5, 140 gives -20.0, and 220 gives
    // +20.0, the top of the bar. Ratio 15 is the limiter, 0 is 1:1.0 and 6 is 1:2.5. Out4's values
    // must end at ratio 15, knee 12, attack 999ms and release 3000ms.
    m.Comp(4, 15, 6, 49, 2999, 155);
    m.Comp(5, 0, 0, 0, 9, 220);
    m.Comp(6, 6, 4, 9, 499, 140);
    m.Comp(7, 40, 30, 1200, 4000, 500);  // beyond the up-downs and bars

    // Frequency positions run 30 to the octave with 170 at 1 kHz: f = 1000 * 2^((position - 170) /
    // 30). So 0 gives 19.7 Hz, 100 gives 198.4 Hz, and 300, the last position, gives 20.16 kHz.
    // Out1's 700 has to stop there.
    m.Cut(0, 170, 10, 300, 0);
    m.Cut(1, 0, 1, 300, 20);
    m.Cut(2, 170, 0, 300, 0);
    m.Cut(4, 700, 99, 100, 3);  // frequency and slope beyond the lists

    // InA: band 1 at 1 kHz +3 dB Q 3.0; band 3 a bypassed low shelf; band 4 a high shelf.
    m.Band(0, 0, 150, 170, 35, 0);
    // Band gain is (word - 120) / 10 in dB, so 180 is +6 dB and the 60 of the next band is -6 dB.
    m.Band(0, 2, 180, 170, 10, 1);
    m.Band(0, 3, 60, 200, 10, 2);
    // One bit per band, counted from 0: 0x0004 is bit 2, the third band.
    m.Word(Layout::InputPeqBypass + 0, 0x0004);
    // Out1's last band beyond every list: gain, frequency, Q and type.
    m.Band(4, 8, 300, 400, 200, 9);

    m.Word(m.At(4, &Layout::ChannelFields::routing), 0x000A);  // InB and InD
    // An output fed by no input, so none of its matrix buttons may be down.
    m.Word(m.At(5, &Layout::ChannelFields::routing), 0x0000);

    // 96 delay steps make a millisecond: 9600 is 100 ms, and 65280 is 680 ms, the longest delay
    // shown. Out7's 0xFFFF lies beyond it and must show the same as Out8's 65280.
    m.Word(m.At(0, &Layout::ChannelFields::delay), 9600);
    m.Word(m.At(11, &Layout::ChannelFields::delay), 65280);
    m.Word(m.At(10, &Layout::ChannelFields::delay), 0xFFFF);
    m.Word(Layout::DelayUnit, 1);  // metres

    m.Word(Layout::InputMute, 0x0002);                             // InB
    // Output bits count from Out1, so bit 7 is Out8.
    m.Word(Layout::OutputMute, 0x0080);                            // Out8
    m.Word(m.At(6, &Layout::ChannelFields::polarity), 1);          // Out3
    m.Word(Layout::OutputEqBypass, 0x0002);                        // Out2
    return m;
}

// The gate and compressor channels are set to values that the refresh has to replace, with 0 and
// 4; had they started there, a refresh that left them alone would go unnoticed. The image must be
// fed before the refresh, which reads it from the unit.
std::unique_ptr<RecordingMain> RefreshedWindow(const Image& image, int currentPreset = 7)
{
    auto w = MakeWindow();
    image.FeedTo(*w->Unit());
    w->CurrentPreset = currentPreset;
    w->GateChannel = 2;
    w->CompChannel = 9;
    w->RefreshControlsFromImage();
    return w;
}

// The expected text is UTF-8, which the accented channel name needs.
struct TextCase {
    const char* control;
    const char* text;
};

TEST(MainWindowRefresh, DefaultImageShowsTheFactoryPresetAndChannelNames)
{
    auto w = MakeWindow();
    w->RefreshControlsFromImage();
    const std::vector<TextCase> cases = {
        {"lbPstNum", "F00"},          {"lbPstName", "Default Preset"}, {"lbMatrixChNameInA", "InA"},
        {"lbMatrixChNameInD", "InD"}, {"lbMatrixChNameOut1", "Out1"},  {"lbMatrixChNameOut8", "Out8"},
        {"cvdGainInA", "+0.0dB"},     {"cvdGateThresholdInA", "-90.0dB"}, {"cvdGateReleaseInA", "100ms"},
        {"cvdCompThresholdOut1", "+20.0dB"}, {"cvdCompAttackOut1", " 50ms"}, {"cvdCompReleaseOut1", "500ms"},
        {"cvdCompRatioOut1", "1:1.0"},  {"cvdCompKneeOut1", "0dB"},     {"cvdDelayInA", "0.000ms"},
        {"cvdLowCutFreqInA", "19.7Hz"}, {"cvdHighCutFreqOut8", "20.16KHz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(*w, c.control), QString::fromUtf8(c.text)) << c.control;
    // The name also goes to the tool tip of the channel's menu button.
    EXPECT_EQ(Need(*w, QStringLiteral("rzbMenuOut3")).toolTip(), QStringLiteral("Out3"));
    EXPECT_EQ(w->sent, 0);
    // Back at 0, so the refresh has ended its own blocking of the edit handlers.
    EXPECT_EQ(w->Updating, 0);
}

// Checks the texts, then the raw positions, then the button states. A text alone could come out
// right while its bar stands elsewhere, and a later edit would start from that bar.
TEST(MainWindowRefresh, CraftedImageShowsOnEveryControl)
{
    auto w = RefreshedWindow(CraftedImage());
    const std::vector<TextCase> cases = {
        // preset and names
        {"lbPstNum", "U07"},
        {"lbPstName", "Stage Left Mix"},
        {"lbMatrixChNameInA", "Kick Drm"},
        {"lbMatrixChNameInB", "Vox"},
        {"lbMatrixChNameInC", "Bass Gt"},
        {"lbMatrixChNameInD", "\xC3\x89" "cho"},
        {"lbMatrixChNameOut1", "Sub L"},
        // gain strips and their twins on the gain page
        {"cvdGainInA", "-60.0dB"},
        {"cvdGainBackupInA", "-60.0dB"},
        {"cvdGainInB", "-20.0dB"},
        {"cvdGainInC", "+2.0dB"},
        {"cvdGainInD", "+12.0dB"},
        {"cvdGainOut3", "+0.0dB"},
        {"cvdGainBackupInD", "+12.0dB"},
        {"cvdGainOut1", "-20.5dB"},
        {"cvdGainOut2", "+12.0dB"},
        // gate strips
        {"cvdGateThresholdInA", "-90.0dB"},
        {"cvdGateAttackInA", "1ms"},
        {"cvdGateReleaseInA", "100ms"},
        {"cvdGateHoldInA", "999ms"},
        {"cvdGateThresholdInB", "+0.0dB"},
        {"cvdGateAttackInB", "999ms"},
        {"cvdGateReleaseInB", "3000ms"},
        {"cvdGateHoldInB", "10ms"},
        {"cvdGateThresholdInC", "+0.0dB"},
        {"cvdGateAttackInC", "999ms"},
        {"cvdGateReleaseInC", "10ms"},
        {"cvdGateHoldInC", "999ms"},
        // compressor strips
        {"cvdCompThresholdOut1", "-12.5dB"},
        {"cvdCompRatioOut1", "Limit"},
        {"cvdCompKneeOut1", "6dB"},
        {"cvdCompAttackOut1", " 50ms"},
        {"cvdCompReleaseOut1", "3000ms"},
        {"cvdCompRatioOut2", "1:1.0"},
        {"cvdCompThresholdOut2", "+20.0dB"},
        {"cvdCompAttackOut2", "  1ms"},
        {"cvdCompRatioOut3", "1:2.5"},
        {"cvdCompThresholdOut3", "-20.0dB"},
        {"cvdCompRatioOut4", "Limit"},
        {"cvdCompKneeOut4", "12dB"},
        {"cvdCompThresholdOut4", "+20.0dB"},
        {"cvdCompAttackOut4", "999ms"},
        {"cvdCompReleaseOut4", "3000ms"},
        // cut filters
        {"cvdLowCutFreqInA", "1.00KHz"},
        {"cvdHighCutFreqInA", "20.16KHz"},
        {"cvdLowCutFreqInB", "19.7Hz"},
        {"cvdLowCutFreqInC", "1.00KHz"},
        {"cvdLowCutFreqOut1", "20.16KHz"},
        {"cvdHighCutFreqOut1", "198.4Hz"},
        // delays in metres, field and time label
        {"cvdDelayInA", "34.350m"},
        {"lbFftDelayTimeInA", "34.350m"},
        {"cvdDelayInB", "0.000m"},
        {"cvdDelayOut8", "233.580m"},
        {"cvdDelayOut7", "233.580m"},
        // polarity captions
        {"rzbPhaseOut3", "Inverse"},
        {"rzbPhaseBackupOut3", "Inverse"},
        {"rzbPhaseOut2", "Normal"},
        // the band panel's first band on the EQ parameter bar
        {"cvdEqFreqInA", "1.00KHz"},
        {"cvdEqGainInA", "+3.0dB"},
        {"cvdEqBwInA", "3.00"},
        // the transfer plots' captions (not the first refresh)
        {"lbCompName", "Out 1  Compressor"},
        {"lbHeadCompOut", "Out 1"},
        {"lbGateName", "In A  Gate"},
        {"lbHeadGateIn", "In A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(*w, c.control), QString::fromUtf8(c.text)) << c.control;

    struct PositionCase {
        const char* control;
        int position;
    };
    // Positions are counted from each control's own zero, not from the stored word: threshold word
    // 155 stands at -25, gain word 0 at -280. Words out of range appear as the end of the bar,
    // such as 120 for Out2's gain.
    const std::vector<PositionCase> positions = {
        {"isGainInA", -280},         {"isGainBackupInA", -280},  {"isGainOut2", 120},
        {"isGateThresholdInA", -180}, {"isGateThresholdInC", 0},  {"isGateAttackInC", 998},
        {"isGateReleaseInC", 9},     {"isCompThresholdOut1", -25}, {"udCompRatioOut1", 15},
        {"udCompRatioOut4", 15},     {"udCompKneeOut4", 12},     {"isCompThresholdOut4", 40},
        {"isLowCutFreqInA", 170},    {"isLowCutFreqOut1", 300},  {"isHighCutFreqOut1", 100},
        {"isDelayInA", 9600},        {"isDelayOut7", 65280},     {"isEqFreqInA", 170},
        {"isEqGainInA", 150},        {"isEqBwInA", 35},
    };
    for (const auto& p : positions)
        EXPECT_EQ(Position(*w, p.control), p.position) << p.control;

    struct DownCase {
        const char* control;
        bool down;
    };
    // Out1's low cut is not bypassed although its slope code 99 is in no list: only code 0 means
    // bypass. Routing 0x000A puts exactly the B and D buttons of Out1 down.
    const std::vector<DownCase> states = {
        {"rzbAMatrixOut1", false}, {"rzbBMatrixOut1", true},  {"rzbCMatrixOut1", false}, {"rzbDMatrixOut1", true},
        {"rzbBMatrixOut2", false}, {"rzbMuteInB", true},      {"rzbMuteBackupInB", true}, {"rzbMuteInA", false},
        {"rzbMuteOut8", true},     {"rzbMuteBackupOut8", true}, {"rzbPhaseOut3", true},  {"rzbPhaseBackupOut3", true},
        {"rzbPhaseOut2", false},   {"rzbLowCutBypassInA", false}, {"rzbHighCutBypassInA", true},
        {"rzbLowCutBypassOut1", false}, {"rzbUnit1", true},   {"rzbUnit0", false},       {"rzbEq1InA", true},
        {"rzbEq2InA", false},
    };
    for (const auto& s : states)
        EXPECT_EQ(Down(*w, s.control), s.down) << s.control;

    // Slope lists: code - 1; a code beyond the list leaves the list with no
    // item, so that nothing invalid can be sent from it.
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcLowCutSlopInA")).currentText(), QStringLiteral("LK -24"));
    // Code 1 is the first item, index 0; InA's code 10 is therefore item 9.
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcLowCutSlopInB")).currentText(), QStringLiteral("BW -6"));
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcHighCutSlopInB")).currentText(), QStringLiteral("LK -48"));
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcLowCutSlopOut1")).currentIndex(), -1);
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcLowCutSlopOut1")).currentText(), QString());
    EXPECT_EQ(Need<QComboBox>(*w, QStringLiteral("rzcHighCutSlopOut1")).currentText(), QStringLiteral("BW -12"));

    EXPECT_EQ(Need(*w, QStringLiteral("rzbMenuInA")).toolTip(), QStringLiteral("Kick Drm"));
    EXPECT_EQ(w->sent, 0);
    EXPECT_EQ(w->Updating, 0);
}

// Follows the band values from the image into the panel and on into the plot sections. Bands and
// sections count from 0, so the third band is number 2 in both.
TEST(MainWindowRefresh, BandPanelsAndCurvesFollowTheImage)
{
    auto w = RefreshedWindow(CraftedImage());
    auto& inA = Need<TMyPEQAllpass>(*w, QStringLiteral("peqPeqInA"));
    // The refresh has also selected the first band, which is why the parameter bar shows its
    // values.
    EXPECT_EQ(inA.GetNowIndex(), 0);
    EXPECT_NEAR(inA.GetFreqValue(2), 1000.0, 0.01);
    EXPECT_NEAR(inA.GetGainValue(2), 6.0, 1e-9);
    EXPECT_NEAR(inA.GetQValue(2), 0.71, 1e-6);
    EXPECT_EQ(inA.GetTypeValue(2), 1);
    EXPECT_TRUE(inA.GetBypassValue(2));
    EXPECT_FALSE(inA.GetBypassValue(3));

    // Beyond every list: the nearest entries.
    auto& out1 = Need<TMyPEQAllpass>(*w, QStringLiteral("peqPeqOut1"));
    // Frequency 400 is limited to position 300 and gain 300 to word 240, which is +12 dB.
    EXPECT_NEAR(out1.GetFreqValue(8), 20158.7, 0.1);
    EXPECT_NEAR(out1.GetGainValue(8), 12.0, 1e-9);
    EXPECT_NEAR(out1.GetQValue(8), 128.0, 1e-9);
    EXPECT_EQ(out1.GetTypeValue(8), 6);

    // The PEQ sections come from the panel: a bypassed band is flat.
    const Plot& plot = *w->CurvePage(0);
    EXPECT_EQ(plot.Section(2)->filterCode, 10);
    // The panel still holds +6 dB for this band, as checked above; only the plot section is made
    // flat, so the setting is not lost by the bypass.
    EXPECT_EQ(plot.Section(2)->gainDb, 0.0);
    EXPECT_EQ(plot.Section(3)->filterCode, 3);
    EXPECT_NEAR(plot.Section(3)->gainDb, -6.0, 1e-9);
    EXPECT_NEAR(plot.Section(3)->freqHz, 2000.0, 0.01);
    // The section's code is not the image's type: type 0 becomes 1 here, and type 2 became 3
    // above.
    EXPECT_EQ(plot.Section(0)->filterCode, 1);
    EXPECT_NEAR(plot.Section(0)->gainDb, 3.0, 1e-9);

    // Grid point 1138 lies near 20 Hz, 3000 near 2.7 kHz: InA's 24 dB low
    // cut at 1 kHz is far down at 20 Hz; InB's 6 dB one at 19.7 Hz is flat
    // at 2.7 kHz; Out1's, at 20 kHz with the steepest slope, is not.
    EXPECT_LT(plot.Section(10)->response[1138], -40.0);
    // Section 10 is the low cut alone and section 12 the sum, so the filter must have reached the
    // sum as well.
    EXPECT_LT(plot.Section(12)->response[1138], -40.0);
    EXPECT_GT(w->CurvePage(1)->Section(10)->response[3000], -0.1);
    // A slope code beyond the list draws as the last slope.
    EXPECT_LT(w->CurvePage(4)->Section(10)->response[3000], -40.0);
}

TEST(MainWindowRefresh, TransferPlotsAreDrawnExceptAtTheFirstRefresh)
{
    // FormCreate's own refresh leaves the seed points.
    auto first = MakeWindow();
    EXPECT_EQ(Need<LXYPlot>(*first, QStringLiteral("ipComp")).Point(0, 1), QPointF(-10, -10));
    EXPECT_EQ(Need<LXYPlot>(*first, QStringLiteral("ipGate")).Point(0, 1), QPointF(-90, -90));

    auto w = RefreshedWindow(CraftedImage());
    // The refresh returns to the first output and the first input, whatever channels were set
    // before.
    EXPECT_EQ(w->CompChannel, 4);
    EXPECT_EQ(w->GateChannel, 0);
    auto& comp = Need<LXYPlot>(*w, QStringLiteral("ipComp"));
    auto& gate = Need<LXYPlot>(*w, QStringLiteral("ipGate"));

    // Series 0 of a plot is the curve, series 1 a single mark near the threshold.
    struct PlotCase {
        const char* what;
        LXYPlot* plot;
        std::vector<QPointF> curve;
        QPointF mark;
    };
    // Out1: limit, T = -12.5, K = 6. InA: T = -90.
    std::vector<PlotCase> cases = {
        {"Out1 limit", &comp, {{20, -12.5}, {-6.5, -12.5}, {-18.5, -18.5}, {-100, -100}}, {-12.3, -12.9}},
        {"InA gate", &gate, {{20, 20}, {-90, -90}, {-90, -100}}, {-89.8, -90.4}},
    };
    // Counts are asserted first, because the loop indexes the expected points by the plot's own
    // count. A failed ASSERT leaves only the lambda. The mark stands at T + 0.2 and T - 0.4, so T
    // = -12.5 gives (-12.3, -12.9).
    const auto check = [](const PlotCase& c) {
        ASSERT_EQ(c.plot->Count(0), static_cast<int>(c.curve.size())) << c.what;
        for (int i = 0; i < c.plot->Count(0); ++i) {
            EXPECT_NEAR(c.plot->Point(0, i).x(), c.curve[static_cast<std::size_t>(i)].x(), 1e-4) << c.what << i;
            EXPECT_NEAR(c.plot->Point(0, i).y(), c.curve[static_cast<std::size_t>(i)].y(), 1e-4) << c.what << i;
        }
        ASSERT_EQ(c.plot->Count(1), 1) << c.what;
        EXPECT_NEAR(c.plot->Point(1, 0).x(), c.mark.x(), 1e-4) << c.what;
        EXPECT_NEAR(c.plot->Point(1, 0).y(), c.mark.y(), 1e-4) << c.what;
    };
    for (const auto& c : cases)
        check(c);

    // Out2: ratio 1:1.0, knee 0, T = +20: the diagonal. Out3: 1:2.5, T = -20, K = 4.
    w->ShowCompPlot(5);
    // The curve's corners lie at T + K and T - K. With T = 20 and K = 0 both fall on the right
    // end, so the first three points coincide.
    check({"Out2 diagonal", &comp, {{20, 20}, {20, 20}, {20, 20}, {-100, -100}}, {20.2, 19.6}});
    EXPECT_EQ(Text(*w, "lbCompName"), QStringLiteral("Out 2  Compressor"));
    w->ShowCompPlot(6);
    // Above the knee the output is T + (x - T) / ratio: at 20 it is -20 + 40 / 2.5 = -4, and at T
    // + K = -16 it is -20 + 4 / 2.5 = -18.4. From T - K = -24 down, output equals input.
    check({"Out3 2.5", &comp, {{20, -4}, {-16, -18.4}, {-24, -24}, {-100, -100}}, {-19.8, -20.4}});
    EXPECT_EQ(w->CompChannel, 6);
    w->ShowGatePlot(1);
    // InB's threshold word 180 is 0 dB. The curve is the diagonal down to the threshold and then
    // drops straight to -100.
    check({"InB gate", &gate, {{20, 20}, {0, 0}, {0, -100}}, {0.2, -0.4}});
    EXPECT_EQ(Text(*w, "lbHeadGateIn"), QStringLiteral("In B"));
    EXPECT_EQ(w->GateChannel, 1);
}

TEST(MainWindowRefresh, DelayHandlesLinesAndUnits)
{
    auto w = RefreshedWindow(CraftedImage());
    // The expected positions are worked out from this width, so the test stops here if the form
    // has another one.
    ASSERT_EQ(Need(*w, QStringLiteral("lbDelayLineInA")).width(), 475);
    // left = delay * (475 - 90) / 65280 + 40; the time label right of the
    // 30-pixel handle; one dash per 6 pixels from 40.
    struct LineCase {
        const char* suffix;
        int handleLeft;
        int dashes;
    };
    // For InA 9600 * 385 / 65280 is 56.6, so the handle stands at 96, and (96 - 40) / 6 gives 9
    // whole dashes. The longest delay puts it at 385 + 40 = 425, with 64 dashes.
    const std::vector<LineCase> cases = {{"InA", 96, 9}, {"InB", 40, 0}, {"Out8", 425, 64}, {"Out7", 425, 64}};
    for (const auto& c : cases) {
        const QString s = QString::fromLatin1(c.suffix);
        const QWidget& handle = Need(*w, QStringLiteral("imDelay") + s);
        EXPECT_EQ(handle.x(), c.handleLeft) << c.suffix;
        EXPECT_EQ(Need(*w, QStringLiteral("lbFftDelayTime") + s).x(), c.handleLeft + 30) << c.suffix;
        EXPECT_EQ(Need(*w, QStringLiteral("lbFftDelayTime") + s).y(), handle.y() + handle.height() / 4) << c.suffix;
        EXPECT_EQ(Need<QLabel>(*w, QStringLiteral("lbDelayLine") + s).text(), QString(c.dashes, QLatin1Char('-')))
            << c.suffix;
    }

    // However far the handle stands, at most 132 dashes; none left of the start.
    Need(*w, QStringLiteral("imDelayInC")).move(2000, 10);
    // The line is drawn from where the handle stands, not from the stored delay, so moving the
    // widget is enough. From 2000 it would be 326 dashes, which the limit cuts to 132.
    w->ShowDelayLine(2);
    EXPECT_EQ(Need<QLabel>(*w, QStringLiteral("lbDelayLineInC")).text(), QString(132, QLatin1Char('-')));
    Need(*w, QStringLiteral("imDelayInC")).move(10, 10);
    w->ShowDelayLine(2);
    EXPECT_EQ(Need<QLabel>(*w, QStringLiteral("lbDelayLineInC")).text(), QString());

    // A unit button outside a refresh rewrites every text, stores the unit
    // and sends it once.
    w->rzbUnit0Click(&Need<LBitmapButton>(*w, QStringLiteral("rzbUnit2")));
    // The same 9600 steps: 100 ms is 34.350 m, and at 3.2808 feet to the metre 112.695 ft. The
    // stored delay does not change with the unit.
    EXPECT_EQ(Text(*w, "cvdDelayInA"), QStringLiteral("112.695ft"));
    EXPECT_EQ(Text(*w, "lbFftDelayTimeOut8"), QStringLiteral("766.329ft"));
    EXPECT_EQ(w->Unit()->GetDelayUnit(), 2);
    EXPECT_EQ(w->sent, 1);
    // One handler serves all three unit buttons and takes the unit from the button passed in.
    w->rzbUnit0Click(&Need<LBitmapButton>(*w, QStringLiteral("rzbUnit0")));
    EXPECT_EQ(Text(*w, "cvdDelayInA"), QStringLiteral("100.000ms"));
    EXPECT_EQ(Text(*w, "cvdDelayOut8"), QStringLiteral("680.000ms"));
    EXPECT_EQ(w->sent, 2);
}

// A unit code beyond the three known ones is shown as the last of them, on the buttons and in the
// texts alike.
TEST(MainWindowRefresh, OutOfRangeDelayUnitShowsFeet)
{
    Image m = CraftedImage();
    m.Word(Layout::DelayUnit, 7);
    auto w = RefreshedWindow(m);
    EXPECT_TRUE(Down(*w, "rzbUnit2"));
    EXPECT_FALSE(Down(*w, "rzbUnit1"));
    EXPECT_EQ(Text(*w, "cvdDelayInA"), QStringLiteral("112.695ft"));
    EXPECT_EQ(w->Unit()->GetDelayUnit(), 7);  // the refresh stores nothing
    EXPECT_EQ(w->sent, 0);
}

// A slope code of 0 names no item, so the refresh leaves the list as it stands. The item is chosen
// after start-up to show that the next refresh does not reset it, unlike a code beyond the list,
// which empties the selection.
TEST(MainWindowRefresh, BypassedCutKeepsItsSlopeItem)
{
    auto w = MakeWindow();
    auto& list = Need<QComboBox>(*w, QStringLiteral("rzcHighCutSlopInA"));
    list.setCurrentIndex(3);
    w->RefreshControlsFromImage();  // the default image: every cut bypassed
    EXPECT_TRUE(Down(*w, "rzbHighCutBypassInA"));
    EXPECT_EQ(list.currentIndex(), 3);
}

TEST(MainWindowRefresh, RefreshOnAnOverviewPageDrawsNoOverlay)
{
    // The gain page takes the overlay copies of its switched-on curves
    // (InA and Out1 at start); another page leaves them all to be made.
    for (const auto& [page, in, out] : {std::tuple{14, 0x0FFE, 0x0FEF}, std::tuple{12, 0x0FFF, 0x0FFF},
                                        std::tuple{13, 0x0FFF, 0x0FFF}, std::tuple{16, 0x0FFF, 0x0FFF}}) {
        auto w = MakeWindow();
        // Set directly, without a click, so that the overlay bits are affected by the refresh
        // alone and not by a change of page.
        w->CurrentPage = page;
        CraftedImage().FeedTo(*w->Unit());
        w->RefreshControlsFromImage();
        // One bit for each of the 12 channels, set while its copy is still to be made. On the gain
        // page InA's bit 0 is cleared in the first mask, giving 0x0FFE, and Out1's bit 4 in the
        // second, giving 0x0FEF.
        EXPECT_EQ(w->OverlayDirty[12], in) << page;
        EXPECT_EQ(w->OverlayDirty[13], out) << page;
        // The channel's own sum is worked out on every one of these pages; only the overlay copies
        // wait.
        EXPECT_LT(w->CurvePage(0)->Section(12)->response[1138], -40.0) << page;
    }
}

TEST(MainWindowRefresh, NumbersTakeAPointWhateverTheLocale)
{
    // Copied into a string, because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale savedQt;
    // Locale names differ between systems, so the first one installed is taken. If there is none,
    // the C locale stays as it was and the German Qt default still puts the formatting to the
    // test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto w = RefreshedWindow(CraftedImage());
    EXPECT_EQ(Text(*w, "cvdLowCutFreqInA"), QStringLiteral("1.00KHz"));
    EXPECT_EQ(Text(*w, "cvdGainOut1"), QStringLiteral("-20.5dB"));
    EXPECT_EQ(Text(*w, "cvdDelayInA"), QStringLiteral("34.350m"));
    EXPECT_EQ(Text(*w, "cvdEqBwInA"), QStringLiteral("3.00"));
    EXPECT_EQ(Text(*w, "cvdCompRatioOut3"), QStringLiteral("1:2.5"));
    // Both locales belong to the whole process, so they are put back for the tests that run after
    // this one.
    QLocale::setDefault(savedQt);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(MainWindowRefresh, MissingControlEndsTheRefreshWithEditingAlive)
{
    auto w = MakeWindow();
    // A plain widget registered under the gain bar's name: the bar is gone.
    auto* decoy = new QWidget(w->Form());
    // The name is still found, but not as a track bar, so the typed lookup fails in the middle of
    // the refresh. The form is the decoy's parent and deletes it.
    decoy->setObjectName(QStringLiteral("isGainInC"));
    w->Register(decoy);
    CraftedImage().FeedTo(*w->Unit());
    w->RefreshControlsFromImage();
    // The flag must be cleared on the early way out as well; left set, it would keep the edit
    // handlers from working afterwards.
    EXPECT_EQ(w->Updating, 0);
    EXPECT_EQ(w->sent, 0);
    // Done up to the missing bar, nothing after it.
    EXPECT_EQ(Text(*w, "cvdGainInB"), QStringLiteral("-20.0dB"));
    // Shows the order of the work: InC's cut filter comes before its gain, so it has its new
    // value, while the gain text keeps +0.0dB instead of +2.0dB. InD and the delays come later and
    // still show what start-up left.
    EXPECT_EQ(Text(*w, "cvdLowCutFreqInC"), QStringLiteral("1.00KHz"));
    EXPECT_EQ(Text(*w, "cvdGainInC"), QStringLiteral("+0.0dB"));
    EXPECT_EQ(Text(*w, "lbMatrixChNameInD"), QStringLiteral("InD"));
    EXPECT_EQ(Text(*w, "cvdDelayInA"), QStringLiteral("0.000ms"));

    // Editing goes on: a unit button stores and sends again.
    w->rzbUnit0Click(&Need<LBitmapButton>(*w, QStringLiteral("rzbUnit1")));
    EXPECT_EQ(w->sent, 1);
}

// After a reset no band is selected, which the panel reports as index 15. The parameter bar is
// disabled and shows its lowest frequency and Q with 0 dB, while the first band's button stays
// down.
TEST(MainWindowRefresh, BandSelectionResetAndFirstBand)
{
    auto w = RefreshedWindow(CraftedImage());
    w->ResetPeqSelection();
    for (const char* s : {"InA", "Out8"}) {
        const QString suffix = QString::fromLatin1(s);
        EXPECT_EQ(Need<TMyPEQAllpass>(*w, QStringLiteral("peqPeq") + suffix).GetNowIndex(), 15) << s;
        EXPECT_FALSE(Need(*w, QStringLiteral("isEqFreq") + suffix).isEnabled()) << s;
        EXPECT_EQ(Need<LValueEdit>(*w, QStringLiteral("cvdEqFreq") + suffix).text(), QStringLiteral(" 19.7Hz")) << s;
        EXPECT_EQ(Need<LValueEdit>(*w, QStringLiteral("cvdEqBw") + suffix).text(), QStringLiteral("0.40")) << s;
        EXPECT_EQ(Need<LValueEdit>(*w, QStringLiteral("cvdEqGain") + suffix).text(), QStringLiteral("+0.0dB")) << s;
        EXPECT_TRUE(Need<LBitmapButton>(*w, QStringLiteral("rzbEq1") + suffix).Down()) << s;
    }
    // While Updating is set the bar is left alone.
    w->SetUpdating(true);
    // Outside a refresh this call could switch the bar on again for InA; the check after it shows
    // that it is still disabled.
    w->ShowEqParams(0, true, 3.0, 3.0, 1000.0);
    w->SetUpdating(false);
    EXPECT_FALSE(Need(*w, QStringLiteral("isEqFreqInA")).isEnabled());

    // Takes the values from the panel, which the reset left intact, so InA's first band comes back
    // with 1 kHz and +3 dB and nothing is sent.
    w->SelectFirstPeqBand();
    EXPECT_EQ(Need<TMyPEQAllpass>(*w, QStringLiteral("peqPeqInA")).GetNowIndex(), 0);
    EXPECT_TRUE(Need(*w, QStringLiteral("isEqFreqInA")).isEnabled());
    EXPECT_EQ(Text(*w, "cvdEqFreqInA"), QStringLiteral("1.00KHz"));
    EXPECT_EQ(Text(*w, "cvdEqGainInA"), QStringLiteral("+3.0dB"));
    EXPECT_EQ(w->Updating, 0);
    EXPECT_EQ(w->sent, 0);
}

}  // namespace

#pragma once

// The whole editor with a starting image made by the processor's own rules
// (link words, gains, ...), online against the fake processor after the
// read-back, or offline with the same image read in as a read-back would.
// Every command the window sends is recorded in both modes.
#include "RecordingFixture.h"

#include "FLinkSel.h"
#include "FakeImageEdits.h"

#include <QCoreApplication>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

// Channel numbers as the tests write them.
namespace ch {
inline constexpr int A = 0, B = 1, C = 2, D = 3;
inline constexpr int O1 = 4, O2 = 5, O3 = 6, O4 = 7, O5 = 8, O6 = 9, O7 = 10, O8 = 11;
}  // namespace ch

// One parameter command as the processor applies it to its image.
struct ImageEdit {
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
};

class LinkGroupFixture : public RecordingFixture {
protected:
    void TearDown() override
    {
        if (fmLinkSel)
            fmLinkSel->hide();
        RecordingFixture::TearDown();
    }

    // Starts with the default image changed by edits (applied in order, by
    // the processor's rules), online or offline; from here on every command
    // is recorded.
    void Start(bool online, const std::vector<ImageEdit>& edits = {})
    {
        online_ = online;
        ImageBytes image = fake.Image();
        for (const ImageEdit& e : edits)
            if (!fakeproc::ApplyParameter(image, e.code, e.payload))
                throw std::runtime_error("not a parameter command");
        if (online) {
            fake.SetImage(image);
            GoOnline();
        } else {
            // Block by block, as the read-back delivers it.
            for (int block = 0; block < Layout::CurrentBlocks; ++block) {
                std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(block)};
                for (std::size_t i = 0; i < Layout::BlockSize; ++i) {
                    const std::size_t at = Layout::BlockSize * static_cast<std::size_t>(block) + i;
                    payload.push_back(at < image.size() ? image[at] : 0);
                }
                main().Unit()->ReceiveCurrentBlock(payload);
            }
            main().RefreshControlsFromImage();
        }
        sent.clear();
        RecordSent();
    }

    bool Online() const { return online_; }

    // Payloads of the frames of this code the fake received.
    std::vector<std::vector<std::uint8_t>> Wire(std::uint8_t code) const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const WireFrame& f : Frames(code))
            out.push_back(f.payload);
        return out;
    }

    // Online: waits until the read-back the last command started has ended
    // (it starts the level poll again), then stops the poll once more.
    bool WaitForReadBack()
    {
        if (!online_)
            return true;
        const bool done = WaitUntil([this] { return main().tmInLevelDet->isActive(); });
        main().tmInLevelDet->stop();
        Settle();
        return done;
    }

    static std::uint16_t LinkWordOf(const ImageBytes& image, int c)
    {
        return ReadWord(image, ChannelBlock(c) + FieldsOf(c).link);
    }
    static std::uint16_t GainOf(const ImageBytes& image, int c)
    {
        return ReadWord(image, ChannelBlock(c) + FieldsOf(c).gain);
    }

    using RecordingFixture::Ctl;
    template <typename T = QWidget>
    T& Ctl(const char* prefix, int c)
    {
        return Ctl<T>(QLatin1String(prefix) + TfmMain::ChannelSuffix(c));
    }

    static TfmLinkSel& dialog() { return *fmLinkSel; }
    static LBitmapButton& Grid(int row, int column)
    {
        LBitmapButton* b = fmLinkSel->GridButton(row, column);
        if (!b)
            throw std::runtime_error("no grid button " + std::to_string(row) + "/" + std::to_string(column));
        return *b;
    }
    QString Caption(int c) { return Ctl<LBitmapButton>("rzbMenu", c).text(); }

private:
    bool online_ = false;
};

inline std::vector<std::uint8_t> LinkEdit(int c, int word)
{
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(word)};
}
inline std::vector<std::uint8_t> WordEdit(int c, int word)
{
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

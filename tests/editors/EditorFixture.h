#pragma once

// The whole editor, online with the fake processor over loopback TCP after
// the read-back, or offline: the channel editors are driven through their
// controls and what reached the processor is read from the fake's record.
#include "../linke2e/LinkFixture.h"

#include "FakeCodes.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"

#include <QComboBox>
#include <QLabel>

#include <cstdint>
#include <stdexcept>
#include <vector>

// One frame the fake received, cut into its parts.
struct WireFrame {
    std::uint8_t id = 0;
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;
};

class EditorFixture : public LinkFixture {
protected:
    // Online: connected and read back, with the fake's record cleared and
    // the level poll stopped, so that the record holds only what the
    // editors send from here on.
    void GoOnline()
    {
        ASSERT_TRUE(ConnectAndRead());
        main().tmInLevelDet->stop();
        ASSERT_TRUE(WaitLinkIdle());
        fake.ClearReceived();
    }

    // Online: waits until every frame written has been answered, so that the
    // fake's record holds all the editors sent. Offline: runs what is posted.
    void Settle()
    {
        if (main().Link && main().Link->IsOpen())
            EXPECT_TRUE(WaitLinkIdle());
        else
            QApplication::processEvents();
    }

    // Every frame with this code that the fake received, in order.
    std::vector<WireFrame> Frames(std::uint8_t code) const
    {
        std::vector<WireFrame> out;
        for (const auto& f : fake.Received()) {
            // 10 02 00 id len+1 code data.. 10 03 xor
            if (f.size() < 9 || f[5] != code)
                continue;
            const std::size_t len = f[4] >= 1 ? f[4] - 1u : 0u;
            if (6 + len > f.size())
                continue;
            out.push_back({f[3], f[5], std::vector<std::uint8_t>(f.begin() + 6, f.begin() + 6 + static_cast<long>(len))});
        }
        return out;
    }

    // Waits until the fake holds count frames of the code (or ms pass).
    bool WaitForFrames(std::uint8_t code, std::size_t count, int ms = 30000)
    {
        return WaitUntil([&] { return Frames(code).size() >= count; }, ms);
    }

    // Waits for the n-th frame of the code (counted from 1) and gives its payload.
    std::vector<std::uint8_t> Nth(std::uint8_t code, std::size_t n)
    {
        EXPECT_TRUE(WaitForFrames(code, n)) << int{code} << " #" << n;
        const auto frames = Frames(code);
        return frames.size() >= n ? frames[n - 1].payload : std::vector<std::uint8_t>{};
    }

    // Waits out the 1 ms curve timers: until none of them is pending (a
    // loaded machine may not run a 1 ms timer for a long while), then a
    // little more for what their handlers sent.
    void RunTimers()
    {
        WaitUntil([this] {
            return !main().tmEqCurve->isActive() && !main().tmMouseEqCurve->isActive() &&
                   !main().tmHpLpCurve->isActive();
        });
        WaitUntil([] { return false; }, 20);
    }

    template <typename T>
    T* Get(const QString& name) const
    {
        T* control = main().Find<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // The control, which the test cannot go on without.
    template <typename T = QWidget>
    T& Ctl(const QString& name) const
    {
        T* control = Get<T>(name);
        if (!control)
            throw std::runtime_error("missing control " + name.toStdString());
        return *control;
    }
};

#pragma once

// What the channel editors' handlers share: composing a sibling control's
// name, and the track bar a change handler acts on.
#include "FMain.h"
#include "LTrackBar.h"

#include <QString>

#include <algorithm>
#include <cstdint>

// prefix + channel suffix ("isGain" + "InA"), or any other composed name.
inline QString Named(const char* prefix, const QString& suffix)
{
    return QString::fromLatin1(prefix) + suffix;
}

// The bar whose change is to be handled: none while the window writes its
// controls itself (Updating), before the image exists, or when the sender is
// not a track bar.
inline LTrackBar* ChangedBar(const TfmMain& window, QObject* sender)
{
    if (window.Updating != 0 || !window.UnitControl)
        return nullptr;
    return qobject_cast<LTrackBar*>(sender);
}

// A delay line: its handle stands at Start for delay 0 and moves over the
// line's width less Spare; the line shows one dash per DashPitch pixels up
// to the handle, never more than MaxDashes.
namespace DelayLine {
inline constexpr int Start = 40;
inline constexpr int Spare = 90;
inline constexpr int DashPitch = 6;
inline constexpr int MaxDashes = 132;

inline int HandleLeft(int position, int maxPosition, int lineWidth)
{
    if (maxPosition <= 0)
        return Start;
    return static_cast<int>(std::int64_t{position} * (lineWidth - Spare) / maxPosition) + Start;
}

inline QString Dashes(int pixels)
{
    return QString(std::clamp(pixels / DashPitch, 0, MaxDashes), QLatin1Char('-'));
}
}  // namespace DelayLine

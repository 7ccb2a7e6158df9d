#pragma once

// What the channel editors' handlers share: composing a sibling control's
// name, and the track bar a change handler acts on.
#include "FMain.h"
#include "LTrackBar.h"

#include <QString>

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

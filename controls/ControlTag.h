#pragma once

#include <QObject>
#include <QVariant>

// A control's Tag: the integer a shared handler reads to know which channel,
// band or page its sender stands for. Kept as a dynamic property so that any
// widget, ours or Qt's, can carry one.
inline int Tag(const QObject* object)
{
    return object ? object->property("Tag").toInt() : 0;
}

inline void SetTag(QObject* object, int tag)
{
    object->setProperty("Tag", tag);
}

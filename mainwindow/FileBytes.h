#pragma once

#include "Bytes.h"

#include <QFile>
#include <QString>

#include <optional>

// At most limit bytes from the start of a file; nullopt when it cannot be
// read. Callers pass one byte more than they accept, so that a longer file
// shows.
inline std::optional<Bytes> ReadFileBytes(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray read = file.read(limit);
    if (read.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Bytes(read.begin(), read.end());
}

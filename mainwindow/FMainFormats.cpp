#include "FMainFormats.h"

#include "Encodings.h"
#include "PeqTables.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

// QString::asprintf formats as the C locale does, never as the user's.

namespace DisplayText {

namespace {
QString Frequency(double hz, const char* belowKilo)
{
    if (hz >= 1000.0)
        return QString::asprintf("%4.2fKHz", hz / 1000.0);
    return QString::asprintf(belowKilo, hz);
}
}  // namespace

QString CutFrequency(double hz)
{
    return Frequency(hz, "%4.1fHz");
}

QString BarFrequency(double hz)
{
    return Frequency(hz, " %4.1fHz");
}

QString Gain(int position)
{
    if (position >= 0)
        return QString::asprintf("+%3.1fdB", position * 0.1);
    // Below -20 dB the bar steps in half decibels.
    const int v = -position;
    const double db = v > 200 ? (v - 200) * 0.5 + 20.0 : v * 0.1;
    return QString::asprintf("-%3.1fdB", db);
}

QString EqGain(int position)
{
    const double db = (position - 120) * 0.1;
    return QString::asprintf(position >= 120 ? "+%3.1fdB" : "%4.1fdB", db);
}

QString EqQ(int position)
{
    // The band panels' Q table, not the formula it roughly follows.
    const auto i = static_cast<std::size_t>(std::clamp(position, QPositionMin, QPositionMax));
    return QString::asprintf("%3.2f", QValueTable[i]);
}

QString Threshold(int position)
{
    return QString::asprintf("%+1.1fdB", position * 0.5);
}

QString GateTime(int position)
{
    return QString::asprintf("%dms", position + 1);
}

QString CompTime(int position)
{
    return QString::asprintf("%3dms", position + 1);
}

QString Ratio(int index)
{
    const int i = std::clamp(index, 0, CompRatio::Limit);
    if (i == CompRatio::Limit)
        return QStringLiteral("Limit");
    return QStringLiteral("1:") + QLatin1String(CompRatio::Text[static_cast<std::size_t>(i)]);
}

QString Knee(int position)
{
    return QString::asprintf("%ddB", position);
}

QString Delay(int samples, int unit)
{
    const double ms = samples / 96.0;
    switch (std::clamp(unit, 0, 2)) {
    case DelayUnitMeter:
        return QString::asprintf("%4.3fm", samples * 343.5 / 96.0 * 0.001);
    case DelayUnitFeet:
        return QString::asprintf("%4.3fft", samples * 343.5 / 96.0 * 3.2808 * 0.001);
    default:
        return QString::asprintf("%4.3fms", ms);
    }
}

QString StoredName(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const auto length = static_cast<qsizetype>(end - bytes.begin());
    // A decoder that is not flushed keeps an incomplete last character to
    // itself instead of showing a replacement mark.
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), length));
}

std::string NameBytes(const QString& text, std::size_t size)
{
    // One character (a surrogate pair is one) at a time, so that the cut
    // falls between characters whatever the encoding's widths.
    QStringEncoder encoder(QStringEncoder::System);
    std::string bytes;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const QByteArray encoded = encoder.encode(QStringView(text).mid(i, width));
        if (bytes.size() + static_cast<std::size_t>(encoded.size()) > size)
            break;
        bytes.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        i += width;
    }
    return bytes;
}

}  // namespace DisplayText

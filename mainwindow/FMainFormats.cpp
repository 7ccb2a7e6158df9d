#include "FMainFormats.h"

#include "Encodings.h"
#include "PeqTables.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string>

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

QString PresetNumber(int preset)
{
    return QString::asprintf(preset >= 1 ? "U%02d" : "F%02d", preset);
}

}  // namespace DisplayText

namespace DynamicsEntry {

namespace {

constexpr std::initializer_list<const char*> DecibelUnits = {"dB", "DB", "db", "Db"};
constexpr std::initializer_list<const char*> TimeUnits = {"ms", "Ms", "mS", "MS"};
// Whole numbers are read no further than this: every range is far below.
constexpr long long ReadCap = 1'000'000;

constexpr int MinThresholdTenths = -900;
constexpr int MaxThresholdTenths = 200;
constexpr int MaxKnee = 12;

// A unit is recognised anywhere in the text and taken off its end; a unit
// that is not at the end leaves a text that the character check refuses.
QString CutUnit(QString text, std::initializer_list<const char*> forms)
{
    for (const char* form : forms)
        if (text.contains(QLatin1String(form)))
            text.chop(2);
    return text;
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int DigitOf(QChar c)
{
    return c.unicode() - u'0';
}

// Reads the digits from i on (at least one) into a whole number, capped.
std::optional<long long> ReadWhole(const QString& text, qsizetype& i)
{
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min(value * 10 + DigitOf(text[i]), ReadCap);
    return value;
}

void SkipBlanks(const QString& text, qsizetype& i)
{
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
}

}  // namespace

std::optional<int> DecibelTenths(const QString& typed, Admit admit)
{
    const QString text = CutUnit(typed, DecibelUnits);
    const bool loose = admit == Admit::CommaAndBlank;
    const auto isPoint = [loose](QChar c) { return c == QLatin1Char('.') || (loose && c == QLatin1Char(',')); };
    int points = 0;
    int minus = 0;
    for (const QChar c : text) {
        if (isPoint(c))
            ++points;
        else if (c == QLatin1Char('-'))
            ++minus;
        else if (!IsDigit(c) && c != QLatin1Char('+') && !(loose && c == QLatin1Char(' ')))
            return std::nullopt;
    }
    if (text.isEmpty() || points > 1 || minus > 1 || isPoint(text.back()))
        return std::nullopt;

    qsizetype i = 0;
    SkipBlanks(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const std::optional<long long> whole = ReadWhole(text, i);
    if (!whole)
        return std::nullopt;
    long long tenths = *whole * 10;
    if (i < text.size() && isPoint(text[i])) {
        ++i;
        if (i >= text.size() || !IsDigit(text[i]))
            return std::nullopt;
        tenths += DigitOf(text[i++]);
        // One decimal, rounded: the next digit decides.
        if (i < text.size() && IsDigit(text[i]) && DigitOf(text[i]) >= 5)
            ++tenths;
    }
    // Whatever follows the number is not read.
    return static_cast<int>(negative ? -tenths : tenths);
}

std::optional<int> ThresholdPosition(const QString& text, int minPosition, int maxPosition)
{
    const std::optional<int> tenths = DecibelTenths(text);
    if (!tenths)
        return std::nullopt;
    // Half-decibel steps, truncated toward zero: -3.2 dB is -6 (-3.0 dB).
    const int position = std::clamp(*tenths, MinThresholdTenths, MaxThresholdTenths) * 2 / 10;
    return std::clamp(position, minPosition, std::max(minPosition, maxPosition));
}

std::optional<int> KneePosition(const QString& text, Admit admit)
{
    const std::optional<int> tenths = DecibelTenths(text, admit);
    if (!tenths)
        return std::nullopt;
    return std::clamp(*tenths, 0, MaxKnee * 10) / 10;
}

std::optional<int> RatioIndex(const QString& typed)
{
    const QString text = CutUnit(typed, DecibelUnits);
    int points = 0;
    int colons = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c == QLatin1Char(':'))
            ++colons;
        else if (!IsDigit(c))
            return std::nullopt;
    }
    if (points > 1 || colons > 1)
        return std::nullopt;
    // A ratio is written "1:" and the number, or the number alone; "1:" with
    // nothing after it, or a colon anywhere else, is no ratio.
    QString number = text;
    if (colons == 1) {
        if (!text.startsWith(QLatin1String("1:")))
            return std::nullopt;
        number = text.mid(2);
    }
    if (number.isEmpty() || number.back() == QLatin1Char('.'))
        return std::nullopt;

    const std::string latin = number.toStdString();
    double x = 0.0;
    const char* end = latin.data() + latin.size();
    const auto [stop, error] = std::from_chars(latin.data(), end, x);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: huge unless every digit is zero
        // before the point.
        const bool huge = latin.find_first_of("123456789") < latin.find('.');
        return huge ? CompRatio::Limit : 0;
    }
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    for (int i = 0; i < CompRatio::Count; ++i)
        if (CompRatio::Value[static_cast<std::size_t>(i)] >= x)
            return i;
    return CompRatio::Limit;
}

std::optional<int> TimePosition(const QString& typed, int minPosition, int maxPosition)
{
    const QString text = CutUnit(typed, TimeUnits);
    for (const QChar c : text)
        if (!IsDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char(' '))
            return std::nullopt;
    qsizetype i = 0;
    SkipBlanks(text, i);
    // Whole milliseconds: a decimal part is not read.
    const std::optional<long long> ms = ReadWhole(text, i);
    if (!ms)
        return std::nullopt;
    const long long lo = minPosition + 1LL;
    const long long hi = std::max(minPosition, maxPosition) + 1LL;
    return static_cast<int>(std::clamp(*ms, lo, hi) - 1);
}

}  // namespace DynamicsEntry

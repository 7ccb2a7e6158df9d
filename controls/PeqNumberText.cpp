#include "PeqNumberText.h"

#include "PeqTables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

QString FormatFixed(double value, int decimals, int width)
{
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return {};
    std::string text(buffer.data(), end);
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FrequencyText(double hz)
{
    if (hz >= 1000.0)
        return FormatFixed(hz / 1000.0, 2, 4) + QLatin1String("KHz");
    return FormatFixed(hz, 1, 4) + QLatin1String("Hz");
}

QString QPositionText(int position)
{
    const int p = std::clamp(position, QPositionMin, QPositionMax);
    return FormatFixed(QValueTable[static_cast<std::size_t>(p)], 2);
}

QString GainTenthText(double db)
{
    return FormatFixed(db, 1) + QLatin1String("dB");
}

std::optional<double> LeadingNumber(const QString& text)
{
    const std::string s = text.toStdString();
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    const auto isDigit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + i, value);
    if (ec != std::errc{} || end != s.data() + i)
        return std::nullopt;
    return value;
}

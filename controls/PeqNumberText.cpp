/*
 * Writes numbers as text and reads them back through std::to_chars and std::from_chars, which do
 * not consult the locale. Three writers do the formatting (fixed, general, and rounded once on the
 * decimal digits), the texts with units or for Q positions build on them, and LeadingNumber reads
 * a typed text. A writer returns an empty string when the conversion fails.
 */
#include "PeqNumberText.h"

#include "PeqTables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

QString FormatFixed(double value, int decimals, int width)
{
    // The largest double has 309 digits before the point, so 400 characters hold it with a sign,
    // the point and up to 89 decimals.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return {};
    std::string text(buffer.data(), end);
    // Only minus, zeros and point means a negative value that was rounded away: -0.04 with one
    // decimal comes as "-0.0" and leaves as "0.0".
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString GeneralText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0.0)
        return QStringLiteral("0");
    // The 15 significant digits and the exponent, placed around the point by
    // hand: printing the rounded double again would add digits the double
    // cannot hold once it is above 10^15.
    std::array<char, 32> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 14);
    if (ec != std::errc{})
        return {};
    const std::string scientific(buffer.data(), end);
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] >= '0' && scientific[i] <= '9')
            digits += scientific[i];
    }
    // Trailing zeros go, but the first digit always stays: 1500 leaves "15" with exponent 3.
    digits.erase(std::max<std::size_t>(1, digits.find_last_not_of('0') + 1));
    std::string text = value < 0.0 ? "-" : "";
    // The exponent tells how many zeros follow the point: 4.3e-6 has digits "43" and exponent -6,
    // so five zeros come before them.
    if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        // Digits that end before the point are filled up with zeros: "15" with exponent 3 needs
        // four places and becomes "1500". With exponent 0 the same digits split into "1.5".
        if (digits.size() <= whole)
            text += digits + std::string(whole - digits.size(), '0');
        else
            text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FixedSignificantText(double value, int significant, int decimals)
{
    if (!std::isfinite(value) || significant < 1 || decimals < 0)
        return {};
    if (value == 0.0)
        return FormatFixed(0.0, decimals);
    constexpr int Digits = 18;
    std::array<char, 40> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, Digits - 1);
    if (ec != std::errc{})
        return {};
    const std::string scientific(buffer.data(), end);
    const bool negative = scientific.starts_with('-');
    const std::size_t mark = scientific.find('e');
    std::string digits = scientific.substr(negative ? 1 : 0, mark - (negative ? 1 : 0));
    digits.erase(1, 1);  // the point after the first digit
    const int exponent = std::stoi(scientific.substr(mark + 1));

    // Power of ten of the last digit kept, and how many leading digits that keeps.
    const int lowest = std::max(exponent - significant + 1, -decimals);
    // For 12.56 with 3 and 2, exponent is 1, lowest is max(-1, -2) = -1 and keep is 3: "125" stays
    // and the next digit, 6, rounds it up to "126". For 0.0000043 lowest is -2 and keep is -3, so
    // nothing but "0" stays.
    const int keep = exponent - lowest + 1;
    std::string kept;
    bool up = false;
    if (keep <= 0) {
        kept = "0";
        // With keep at 0 the first digit stands just below the last place kept and still decides:
        // 0.006 with two decimals rounds up to 0.01. With keep below 0 the value is under a tenth
        // of that place and cannot round up.
        up = keep == 0 && digits[0] >= '5';
    } else {
        kept = digits.substr(0, static_cast<std::size_t>(std::min(keep, Digits)));
        if (keep > Digits)
            kept.append(static_cast<std::size_t>(keep - Digits), '0');
        up = keep < Digits && digits[static_cast<std::size_t>(keep)] >= '5';
    }
    if (up) {
        std::size_t k = kept.size();
        // The carry runs through the nines: 9.996 keeps "999", which becomes "000" and then gains
        // a leading 1. As lowest is unchanged, "1000" reads as 10.00.
        while (k > 0 && kept[k - 1] == '9')
            kept[--k] = '0';
        if (k == 0)
            kept.insert(0, 1, '1');
        else
            ++kept[k - 1];
    }

    // kept x 10^lowest, written with the decimals asked for.
    std::string whole;
    std::string fraction;
    if (lowest >= 0) {
        whole = kept + std::string(static_cast<std::size_t>(lowest), '0');
    } else {
        const auto n = static_cast<std::size_t>(-lowest);
        // Zeros in front leave at least one digit before the point: "1" with lowest -2 becomes
        // "001", split into "0" and "01".
        if (kept.size() < n + 1)
            kept.insert(0, n + 1 - kept.size(), '0');
        whole = kept.substr(0, kept.size() - n);
        fraction = kept.substr(kept.size() - n);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // lowest is never under -decimals, so the fraction is no longer than decimals and this
    // unsigned subtraction cannot wrap.
    fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    std::string text = whole;
    if (decimals > 0)
        text += '.' + fraction;
    if (negative && text.find_first_not_of("0.") != std::string::npos)
        text.insert(0, 1, '-');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FrequencyText(double hz)
{
    // The unit follows the unrounded value: 20158.7 gives "20.16KHz".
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

QString QPositionThreeDigitText(int position)
{
    const int p = std::clamp(position, QPositionMin, QPositionMax);
    return FixedSignificantText(QValueTable[static_cast<std::size_t>(p)], 3, 2);
}

QString GainGeneralText(double db)
{
    return GeneralText(db) + QLatin1String("dB");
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
    // A minus or a point alone is no number, while "5." has its digit and reads as 5.
    if (!digits)
        return std::nullopt;
    double value = 0.0;
    // Only the scanned part is converted, so "12.5dB" gives 12.5 and "1e3" gives 1. A number out
    // of double's range gives nothing.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + i, value);
    if (ec != std::errc{} || end != s.data() + i)
        return std::nullopt;
    return value;
}

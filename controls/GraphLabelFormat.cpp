/*
 * Turns a double into label text in one of five number forms, independent of the user's locale.
 * FloatToStrF limits the precision, sends non-finite values and the general form to General and
 * the exponent form to Exponent, and rounds the rest to significant digits before choosing the
 * decimals.
 */
#include "GraphLabelFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
QString General(double v, int precision)
{
    return QLocale::c().toString(v, 'g', precision);
}

QString Exponent(double v, int precision, int digits)
{
    // Qt gives "d.ddde+dd"; the exponent is rewritten with its sign and at
    // least digits digits.
    const QString e = QLocale::c().toString(v, 'e', precision - 1);
    // With precision 4 and digits 4, 1500 arrives as "1.500e+03" and leaves as "1.500E+0003".
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(at + 1).toInt();
    const QString magnitude = QString::number(std::abs(exponent)).rightJustified(std::max(digits, 1), QLatin1Char('0'));
    return e.left(at) + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + magnitude;
}
}  // namespace

QString FloatToStrF(double v, TStringFloatFormat format, int precision, int digits)
{
    precision = std::clamp(precision, 1, 17);
    if (!std::isfinite(v) || format == TStringFloatFormat::sffGeneral)
        return General(v, precision);
    if (format == TStringFloatFormat::sffExponent)
        return Exponent(v, precision, std::clamp(digits, 0, 4));

    // Rounded to the precision first, then shown with the decimals asked for.
    const double rounded = QLocale::c().toDouble(QLocale::c().toString(v, 'e', precision - 1));
    // Tested after rounding, since rounding can add a digit: 999.6 with precision 3 becomes 1000
    // and takes the general form.
    if (std::abs(rounded) >= std::pow(10.0, precision))
        return General(v, precision);
    digits = std::clamp(digits, 0, 18);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // With precision 4 and 2 decimals, 1234.56 has become 1235 and shows as "1235.00". The fixed
    // form is the default branch.
    switch (format) {
    case TStringFloatFormat::sffNumber:
        return us.toString(rounded, 'f', digits);
    case TStringFloatFormat::sffCurrency:
        return us.toCurrencyString(rounded, QStringLiteral("$"), digits);
    default:
        return QLocale::c().toString(rounded, 'f', digits);
    }
}

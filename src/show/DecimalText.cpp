#include "DecimalText.h"

#include <QLocale>

namespace zq {

namespace {

constexpr int kMaxDigits = 15;

// The digits before and after the one decimal mark of `text`; false when the
// text holds anything else.
bool SplitDecimal(const QString &text, QString *whole, QString *fraction, bool *hasMark)
{
    whole->clear();
    fraction->clear();
    *hasMark = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (*hasMark)
                return false;
            *hasMark = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (*hasMark ? fraction : whole)->append(c);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

DecimalEntry CheckDecimalEntry(const QString &text, double max, int decimals)
{
    QString whole, fraction;
    bool mark = false;
    if (!SplitDecimal(text, &whole, &fraction, &mark))
        return DecimalEntry::Invalid;
    if (fraction.size() > decimals || (mark && decimals <= 0))
        return DecimalEntry::Invalid;
    if (whole.isEmpty() && fraction.isEmpty())
        return DecimalEntry::Intermediate; // nothing yet, or the mark alone
    if (mark && fraction.isEmpty())
        return ParseDecimal(whole) > max ? DecimalEntry::Invalid : DecimalEntry::Intermediate;
    bool ok = false;
    const double v = ParseDecimal(text, &ok);
    if (!ok || v > max)
        return DecimalEntry::Invalid;
    return DecimalEntry::Acceptable;
}

double ParseDecimal(const QString &text, bool *ok)
{
    QString digits = text.trimmed();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    QString whole, fraction;
    bool mark = false;
    const bool good = SplitDecimal(digits, &whole, &fraction, &mark) &&
                      !(whole.isEmpty() && fraction.isEmpty()) && (!mark || !fraction.isEmpty()) &&
                      whole.size() + fraction.size() <= kMaxDigits;
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    // Read in the C locale whatever the operator's locale: its mark is a point.
    QString c = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        c += QLatin1Char('.') + fraction;
    const double v = QLocale::c().toDouble(c);
    return negative ? -v : v;
}

} // namespace zq

#include "DecimalValidator.h"

namespace zq {

DecimalValidator::DecimalValidator(double max, int decimals, QObject *parent)
    : QValidator(parent), max_(max), decimals_(decimals)
{
}

QValidator::State DecimalValidator::validate(QString &input, int &) const
{
    switch (CheckDecimalEntry(input, max_, decimals_)) {
    case DecimalEntry::Acceptable:
        return Acceptable;
    case DecimalEntry::Intermediate:
        return Intermediate;
    case DecimalEntry::Invalid:
        break;
    }
    return Invalid;
}

} // namespace zq

#pragma once

// Decimal numbers typed by the operator. A decimal field takes the point or
// the comma as its decimal mark, whatever the operator's locale, and nothing
// else: no exponents, no group separators. The validator (DecimalValidator.h) and the parser
// follow the same rule, so a text a field lets through is read as the
// operator wrote it ("59,94" is 59.94, never 5994). Values are shown with a
// point.

#include <QString>

namespace zq {

enum class DecimalEntry { Invalid, Intermediate, Acceptable };

// What a field allowing values 0 .. `max` with at most `decimals` decimals
// makes of `text` while the operator types (no sign, no spaces).
DecimalEntry CheckDecimalEntry(const QString &text, double max, int decimals);

// The value of `text` (spaces around it and a leading minus allowed); `ok`
// false, and 0, for anything else, an empty text included.
double ParseDecimal(const QString &text, bool *ok = nullptr);

} // namespace zq

#pragma once

// A line edit's validator for decimal numbers, by the rule of DecimalText.h.

#include "DecimalText.h"

#include <QValidator>

namespace zq {

class DecimalValidator : public QValidator
{
public:
    DecimalValidator(double max, int decimals, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    double max_;
    int decimals_;
};

} // namespace zq

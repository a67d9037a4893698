#include "NeoSliderComb.h"

#include "DecimalText.h"
#include "StyleLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

namespace {

constexpr char kSliderStyleSheet[] = ":/res/qss/slider_track.qss";
constexpr char kFieldStyleSheet[] = ":/res/qss/slider_field.qss";
constexpr char kLabelStyleSheet[] = ":/res/qss/slider_label.qss";
constexpr char kDefaultLabel[] = "BrightLevel";
constexpr int kFieldPointSize = 12;
constexpr int kFieldWeight = 80;

} // namespace

NeoSliderComb::NeoSliderComb(QWidget *parent)
    : QWidget(parent), label_(new QLabel(QString::fromLatin1(kDefaultLabel), this)),
      slider_(new QSlider(Qt::Horizontal, this)), field_(new QLineEdit(this))
{
    zq::InitWidgetResources();

    label_->setObjectName(QStringLiteral("SliderCombLabel"));
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zq::LoadWidgetStyle(label_, QString::fromLatin1(kLabelStyleSheet));
    label_->setFont(zq::UiFont(kFieldPointSize, kFieldWeight));

    slider_->setObjectName(QStringLiteral("SliderCombSlider"));
    slider_->setFixedSize(kSliderWidth, kRowHeight);
    slider_->setSingleStep(1);
    zq::LoadWidgetStyle(slider_, QString::fromLatin1(kSliderStyleSheet));

    field_->setObjectName(QStringLiteral("SliderCombField"));
    field_->setFixedSize(kFieldWidth, kRowHeight);
    field_->setAlignment(Qt::AlignCenter);
    zq::LoadWidgetStyle(field_, QString::fromLatin1(kFieldStyleSheet));
    field_->setFont(zq::UiFont(kFieldPointSize, kFieldWeight));

    auto *row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_);
    row->addWidget(slider_);
    row->addWidget(field_);
    row->addStretch();

    connect(slider_, &QSlider::valueChanged, this, &NeoSliderComb::setValueChange);
    connect(slider_, &QSlider::sliderPressed, this, &NeoSliderComb::On_sliderPressed);
    connect(slider_, &QSlider::sliderReleased, this, &NeoSliderComb::On_sliderReleased);
    connect(field_, &QLineEdit::editingFinished, this, &NeoSliderComb::EditFinished);

    showValue(slider_->value());
}

bool NeoSliderComb::atSpecialEnd(int sliderValue) const
{
    if (specialText_.isEmpty())
        return false;
    return sliderValue == (specialAtMax_ ? slider_->maximum() : slider_->minimum());
}

void NeoSliderComb::showValue(int sliderValue)
{
    if (atSpecialEnd(sliderValue)) {
        field_->setText(specialText_);
        return;
    }
    field_->setText(QStringLiteral("%1").arg(double(sliderValue / factor_), 0, 'g'));
}

void NeoSliderComb::setValueChange(int Value)
{
    showValue(Value);
    if (!holding_ || forceEmit_) {
        forceEmit_ = false;
        emit SliderValueChange(Value / factor_);
    }
}

bool NeoSliderComb::readField(int *sliderUnits)
{
    const QString text = field_->text().trimmed();
    const float low = slider_->minimum() / factor_;
    const float high = slider_->maximum() / factor_;
    float value = 0;
    if (!specialText_.isEmpty() && text.compare(specialText_, Qt::CaseInsensitive) == 0) {
        value = specialAtMax_ ? high : low;
    } else {
        bool ok = false;
        // A point or a comma, whatever the operator's locale.
        value = float(zq::ParseDecimal(text, &ok));
        if (!ok || !std::isfinite(value))
            return false;
    }
    if (value < low || value > high) {
        value = value < low ? low : high;
        field_->setText(QStringLiteral("%1").arg(double(value), 0, 'g'));
    }
    // Truncated to the slider's own step (a tenth with factor 10), not to a
    // whole displayed unit: 2.3 stays 2.3. The nudge keeps 2.3f * 10 at 23.
    const double scaled = double(value) * factor_;
    *sliderUnits = int(std::trunc(scaled + (scaled >= 0 ? 1e-4 : -1e-4)));
    return true;
}

void NeoSliderComb::On_sliderPressed()
{
    holding_ = true;
}

void NeoSliderComb::On_sliderReleased()
{
    int target = slider_->value();
    if (readField(&target))
        slider_->setValue(target);
    showValue(slider_->value());
    emit SliderValueChange(slider_->value() / factor_);
    holding_ = false;
}

void NeoSliderComb::EditFinished()
{
    int target = 0;
    if (!readField(&target)) {
        // Neither a number nor the special text: show the value that holds.
        showValue(slider_->value());
        return;
    }
    if (target == slider_->value()) {
        showValue(target);
        return;
    }
    holding_ = true;
    slider_->setValue(target);
    holding_ = false;
    showValue(slider_->value());
    emit SliderValueChange(slider_->value() / factor_);
}

void NeoSliderComb::SetValue(float value, bool emitSignal)
{
    holding_ = true;
    forceEmit_ = emitSignal;
    const int before = slider_->value();
    slider_->setValue(int(value));
    holding_ = false;
    // Setting the value the slider already holds changes nothing; the caller
    // still expects the field refreshed and, if asked, one report.
    if (slider_->value() == before) {
        showValue(before);
        if (forceEmit_)
            emit SliderValueChange(before / factor_);
    }
    forceEmit_ = false;
}

void NeoSliderComb::SetRange(int min, int max)
{
    // A range that moves the value is the owner's set-up, not the operator's
    // choice: refresh the field without reporting.
    holding_ = true;
    slider_->setRange(min, max);
    holding_ = false;
    showValue(slider_->value());
}

void NeoSliderComb::SetSpecialText(const QString &text, bool atMax)
{
    specialText_ = text;
    specialAtMax_ = atMax;
    showValue(slider_->value());
}

void NeoSliderComb::SetFactor(float factor)
{
    if (factor <= 0 || !std::isfinite(factor))
        return;
    factor_ = factor;
    showValue(slider_->value());
}

void NeoSliderComb::SetLabelText(const QString &text)
{
    label_->setText(text);
}

void NeoSliderComb::SetFieldText(const QString &text)
{
    field_->setText(text);
}

void NeoSliderComb::SetComboEnabled(bool enabled)
{
    slider_->setEnabled(enabled);
    field_->setEnabled(enabled);
}

void NeoSliderComb::SetLabelStyleSheet(const QString &style)
{
    label_->setStyleSheet(style);
}

void NeoSliderComb::SetSliderStyleSheet(const QString &style)
{
    slider_->setStyleSheet(style);
}

void NeoSliderComb::SetFieldStyleSheet(const QString &style)
{
    field_->setStyleSheet(style);
}

void NeoSliderComb::SetLabelSize(int width, int height)
{
    label_->setFixedSize(width, height);
}

void NeoSliderComb::SetSliderSize(int width, int height)
{
    slider_->setFixedSize(width, height);
}

void NeoSliderComb::SetFieldSize(int width, int height)
{
    field_->setFixedSize(width, height);
}

void NeoSliderComb::SetLabelFont(const QFont &font)
{
    label_->setFont(font);
}

void NeoSliderComb::SetSliderFont(const QFont &font)
{
    slider_->setFont(font);
}

void NeoSliderComb::SetFieldFont(const QFont &font)
{
    field_->setFont(font);
}

void NeoSliderComb::SetSingleStep(int step)
{
    slider_->setSingleStep(step);
}

void NeoSliderComb::SetPageStep(int step)
{
    slider_->setPageStep(step);
}

int NeoSliderComb::SliderValue() const
{
    return slider_->value();
}

float NeoSliderComb::Value() const
{
    return slider_->value() / factor_;
}

int NeoSliderComb::Minimum() const
{
    return slider_->minimum();
}

int NeoSliderComb::Maximum() const
{
    return slider_->maximum();
}

QString NeoSliderComb::FieldText() const
{
    return field_->text();
}

QString NeoSliderComb::LabelText() const
{
    return label_->text();
}

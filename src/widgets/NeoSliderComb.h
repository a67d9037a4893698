#pragma once

// A label, a horizontal slider and a numeric field in one row. The slider
// works in its own units; the field and the signal show slider units divided
// by the factor. Dragging updates the field continuously but reports only
// once, at the release.

#include <QWidget>

class QFont;
class QLabel;
class QLineEdit;
class QSlider;

class NeoSliderComb : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSliderWidth = 140;
    static constexpr int kFieldWidth = 50;
    static constexpr int kRowHeight = 28;

    explicit NeoSliderComb(QWidget *parent = nullptr);

    // Slider units; with emitSignal the change is reported once.
    void SetValue(float value, bool emitSignal = false);
    void SetRange(int min, int max);
    // Text shown in the field at the minimum (or, atMax, the maximum); typing
    // it selects that end.
    void SetSpecialText(const QString &text, bool atMax = false);
    void SetFactor(float factor);
    void SetLabelText(const QString &text);
    void SetFieldText(const QString &text);
    void SetComboEnabled(bool enabled);

    void SetLabelStyleSheet(const QString &style);
    void SetSliderStyleSheet(const QString &style);
    void SetFieldStyleSheet(const QString &style);
    void SetLabelSize(int width, int height);
    void SetSliderSize(int width, int height);
    void SetFieldSize(int width, int height);
    void SetLabelFont(const QFont &font);
    void SetSliderFont(const QFont &font);
    void SetFieldFont(const QFont &font);
    void SetSingleStep(int step);
    void SetPageStep(int step);

    int SliderValue() const;
    float Value() const; // displayed units
    float Factor() const { return factor_; }
    int Minimum() const;
    int Maximum() const;
    QString SpecialText() const { return specialText_; }
    QString FieldText() const;
    QString LabelText() const;

    QLabel *Label() const { return label_; }
    QSlider *Slider() const { return slider_; }
    QLineEdit *Field() const { return field_; }

signals:
    void SliderValueChange(float Value);

public slots:
    void setValueChange(int Value);
    void EditFinished();
    void On_sliderPressed();
    void On_sliderReleased();

private:
    // The field's value in slider units, clamped to the range (the field is
    // rewritten with the limit when clamped) and truncated to a slider step;
    // false when the field holds neither a number nor the special text.
    bool readField(int *sliderUnits);
    void showValue(int sliderValue);
    bool atSpecialEnd(int sliderValue) const;

    QLabel *label_;
    QSlider *slider_;
    QLineEdit *field_;
    float factor_ = 1.0f;
    QString specialText_;
    bool specialAtMax_ = false;
    bool forceEmit_ = false;
    bool holding_ = false;
};

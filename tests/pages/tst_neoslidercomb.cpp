// NeoSliderComb: a drag reports once, at the release; typed values are
// parsed, clamped and truncated; the special text stands for one end.

#include "NeoSliderComb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

QPoint handleCentre(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void typeAndFinish(NeoSliderComb &comb, const QString &text)
{
    comb.Field()->setText(text);
    emit comb.Field()->editingFinished();
}

} // namespace

class TestNeoSliderComb : public QObject
{
    Q_OBJECT
private slots:
    void mouseDragReportsOnceAtRelease();
    void dragWithFactorReportsDisplayedUnits();
    void specialTextAtMinimum();
    void specialTextAtMaximum();
    void typedValue_data();
    void typedValue();
    void setValueReportsOnlyWhenAsked_data();
    void setValueReportsOnlyWhenAsked();
    void rangeChangeIsSilent();
    void enablesSliderAndFieldTogether();
};

void TestNeoSliderComb::mouseDragReportsOnceAtRelease()
{
    NeoSliderComb comb;
    comb.SetRange(0, 100);
    comb.SetValue(10);
    comb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&comb));
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);

    QSlider *slider = comb.Slider();
    const QPoint start = handleCentre(slider);
    sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QVERIFY(slider->isSliderDown());
    QStringList seen;
    for (int dx = 10; dx <= 60; dx += 10) {
        sendMouse(slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
        seen << comb.FieldText();
    }
    QCOMPARE(spy.count(), 0);
    QVERIFY2(comb.SliderValue() > 10, "the drag moved the slider");
    QCOMPARE(comb.FieldText(), QString::number(comb.SliderValue()));
    seen.removeDuplicates();
    QVERIFY2(seen.size() > 1, "the field follows the drag");

    sendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), float(comb.SliderValue()));

    // Keyboard steps are not drags: each reports at once.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(spy.count(), 2);
}

void TestNeoSliderComb::dragWithFactorReportsDisplayedUnits()
{
    NeoSliderComb comb;
    comb.SetFactor(10.0f);
    comb.SetRange(0, 1000);
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);

    QSlider *slider = comb.Slider();
    slider->setSliderDown(true);
    slider->setSliderPosition(455);
    QCOMPARE(comb.FieldText(), QStringLiteral("45.5"));
    slider->setSliderPosition(537);
    QCOMPARE(spy.count(), 0);
    slider->setSliderDown(false);

    // The release keeps the slider's own precision: a tenth with factor 10.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 53.7f);
    QCOMPARE(comb.SliderValue(), 537);
    QCOMPARE(comb.FieldText(), QStringLiteral("53.7"));
}

void TestNeoSliderComb::specialTextAtMinimum()
{
    NeoSliderComb comb;
    comb.SetRange(0, 111);
    comb.SetSpecialText(QStringLiteral("OFF"));
    QCOMPARE(comb.FieldText(), QStringLiteral("OFF"));
    comb.SetValue(5);
    QCOMPARE(comb.FieldText(), QStringLiteral("5"));
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);

    comb.Slider()->setValue(0);
    QCOMPARE(comb.FieldText(), QStringLiteral("OFF"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 0.0f);

    comb.SetValue(7);
    spy.clear();
    typeAndFinish(comb, QStringLiteral("OFF"));
    QCOMPARE(comb.SliderValue(), 0);
    QCOMPARE(comb.FieldText(), QStringLiteral("OFF"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 0.0f);

    // A drag released on the special text selects the minimum too.
    comb.SetValue(20);
    spy.clear();
    comb.Slider()->setSliderDown(true);
    comb.Slider()->setSliderPosition(0);
    QCOMPARE(comb.FieldText(), QStringLiteral("OFF"));
    comb.Slider()->setSliderDown(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 0.0f);
    QCOMPARE(comb.FieldText(), QStringLiteral("OFF"));
}

void TestNeoSliderComb::specialTextAtMaximum()
{
    NeoSliderComb comb;
    comb.SetRange(0, 3);
    comb.SetSpecialText(QStringLiteral("AUTO"), true);
    QCOMPARE(comb.FieldText(), QStringLiteral("0"));
    comb.SetValue(3);
    QCOMPARE(comb.FieldText(), QStringLiteral("AUTO"));
    comb.SetValue(0);
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);
    typeAndFinish(comb, QStringLiteral("AUTO"));
    QCOMPARE(comb.SliderValue(), 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 3.0f);
}

void TestNeoSliderComb::typedValue_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("reports");

    // Range 0..100 slider units.
    QTest::newRow("inside") << 1.0f << 10 << "42" << 42 << "42" << 1;
    QTest::newRow("above the maximum") << 1.0f << 10 << "150" << 100 << "100" << 1;
    QTest::newRow("below the minimum") << 1.0f << 10 << "-20" << 0 << "0" << 1;
    QTest::newRow("fraction truncated") << 1.0f << 10 << "42.7" << 42 << "42" << 1;
    QTest::newRow("spaces around") << 1.0f << 10 << " 33 " << 33 << "33" << 1;
    QTest::newRow("unchanged") << 1.0f << 42 << "42" << 42 << "42" << 0;
    QTest::newRow("clamped to the value held") << 1.0f << 100 << "999" << 100 << "100" << 0;
    QTest::newRow("not a number") << 1.0f << 10 << "abc" << 10 << "10" << 0;
    QTest::newRow("empty") << 1.0f << 10 << "" << 10 << "10" << 0;
    QTest::newRow("factor 10") << 10.0f << 0 << "7" << 70 << "7" << 1;
    QTest::newRow("factor 10, above") << 10.0f << 0 << "12" << 100 << "10" << 1;
    QTest::newRow("factor 10, a tenth") << 10.0f << 0 << "2.3" << 23 << "2.3" << 1;
    QTest::newRow("factor 10, hundredths truncated") << 10.0f << 0 << "2.37" << 23 << "2.3" << 1;
    QTest::newRow("factor 10, 0.1") << 10.0f << 50 << "0.1" << 1 << "0.1" << 1;
    // A decimal comma reads as the operator meant it, in any locale; it is
    // never a group separator.
    QTest::newRow("factor 10, a comma") << 10.0f << 0 << "2,3" << 23 << "2.3" << 1;
    QTest::newRow("a comma is no group separator") << 1.0f << 10 << "1,000" << 1 << "1" << 1;
    QTest::newRow("two marks") << 1.0f << 10 << "1.000,5" << 10 << "10" << 0;
}

void TestNeoSliderComb::typedValue()
{
    QFETCH(float, factor);
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(int, slider);
    QFETCH(QString, field);
    QFETCH(int, reports);

    NeoSliderComb comb;
    comb.SetFactor(factor);
    comb.SetRange(0, 100);
    comb.SetValue(start);
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);

    typeAndFinish(comb, typed);
    QCOMPARE(comb.SliderValue(), slider);
    QCOMPARE(comb.FieldText(), field);
    QCOMPARE(spy.count(), reports);
    if (reports)
        QCOMPARE(spy.at(0).at(0).toFloat(), slider / factor);
}

void TestNeoSliderComb::setValueReportsOnlyWhenAsked_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("emitSignal");
    QTest::addColumn<int>("reports");

    QTest::newRow("quiet") << 0 << 25.0f << false << 0;
    QTest::newRow("asked") << 0 << 25.0f << true << 1;
    QTest::newRow("asked, value already held") << 25 << 25.0f << true << 1;
    QTest::newRow("quiet, value already held") << 25 << 25.0f << false << 0;
    QTest::newRow("fraction truncated") << 0 << 25.9f << true << 1;
}

void TestNeoSliderComb::setValueReportsOnlyWhenAsked()
{
    QFETCH(int, start);
    QFETCH(float, value);
    QFETCH(bool, emitSignal);
    QFETCH(int, reports);

    NeoSliderComb comb;
    comb.SetRange(0, 100);
    comb.SetValue(start);
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);
    comb.SetValue(value, emitSignal);
    QCOMPARE(comb.SliderValue(), int(value));
    QCOMPARE(comb.FieldText(), QString::number(int(value)));
    QCOMPARE(spy.count(), reports);

    // A request to report must not linger and fire in the middle of a later drag.
    spy.clear();
    comb.Slider()->setSliderDown(true);
    comb.Slider()->setSliderPosition(60);
    QCOMPARE(spy.count(), 0);
    comb.Slider()->setSliderDown(false);
    QCOMPARE(spy.count(), 1);
}

void TestNeoSliderComb::rangeChangeIsSilent()
{
    NeoSliderComb comb;
    comb.SetRange(0, 100);
    comb.SetValue(80);
    QSignalSpy spy(&comb, &NeoSliderComb::SliderValueChange);
    comb.SetRange(0, 64);
    QCOMPARE(comb.SliderValue(), 64);
    QCOMPARE(comb.FieldText(), QStringLiteral("64"));
    QCOMPARE(spy.count(), 0);
}

void TestNeoSliderComb::enablesSliderAndFieldTogether()
{
    NeoSliderComb comb;
    comb.SetComboEnabled(false);
    QVERIFY(!comb.Slider()->isEnabled());
    QVERIFY(!comb.Field()->isEnabled());
    QVERIFY(comb.Label()->isEnabled());
    comb.SetComboEnabled(true);
    QVERIFY(comb.Slider()->isEnabled());
    QVERIFY(comb.Field()->isEnabled());
}

QTEST_MAIN(TestNeoSliderComb)
#include "tst_neoslidercomb.moc"

// CustomMsgBox: the chosen button is the result, closing gives none, the
// icon closes it on a double-click, it drags by its surface and its button
// texts follow the language.

#include "CustomMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Translates the two button texts as the Chinese catalogue would.
class ButtonTranslator : public QTranslator
{
public:
    // Answers only lookups in the CustomMsgBox context, and only for the four button texts it
    // knows. Every other lookup gets a null string, which Qt treats as "no translation", so other
    // texts keep their source wording.
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(context, "CustomMsgBox") != 0)
            return QString();
        if (qstrcmp(sourceText, "Ok") == 0)
            return QStringLiteral("确定");
        if (qstrcmp(sourceText, "Cancel") == 0)
            return QStringLiteral("取消");
        if (qstrcmp(sourceText, "Save") == 0)
            return QStringLiteral("保存");
        if (qstrcmp(sourceText, "Discard") == 0)
            return QStringLiteral("放弃");
        return QString();
    }
    // QCoreApplication::installTranslator sends no LanguageChange event for a translator that
    // reports itself empty. Returning false makes installing and removing this one send the event,
    // and the buttons are retranslated on that event.
    bool isEmpty() const override { return false; }
};

// Delivers a synthetic mouse event straight to the widget, with its global position taken from
// mapToGlobal. `buttons` gives the buttons held, so a press, a move and a release with LeftButton
// held read as one drag.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // Qt names a changed button only on a press or a release, so a move carries NoButton as its
    // own button while `buttons` still reports what is held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Returns the first visible CustomMsgBox among the top-level widgets, or null if there is none. It
// is needed while Ask runs its own loop, because the caller holds no pointer to that box.
CustomMsgBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

// Registering these types lets the data columns below hold them and lets QFETCH read them back.
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestCustomMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void askWaitsForTheAnswer();
    void closeButtonAndIconDoubleClickClose_data();
    void closeButtonAndIconDoubleClickClose();
    void noticeDeletesItselfWhenClosed();
    void dragsByItsSurface();
    void defaultButtonTakesEnter();
    void enterNeverConfirmsAQuestion_data();
    void enterNeverConfirmsAQuestion();
    void buttonTextsFollowTheLanguage();
};

void TestCustomMsgBox::buttons_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("clicked");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("Ok") << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok
                        << QStringList{"Ok"};
    QTest::newRow("Ok of Ok and Cancel")
        << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Ok << QStringList{"Ok", "Cancel"};
    QTest::newRow("Cancel of Ok and Cancel")
        << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Cancel << QStringList{"Ok", "Cancel"};
    // The texts are read in the order Ok, Yes, No, Cancel. In this row the Yes button is expected
    // to read "Ok" and the No button to keep "&No".
    QTest::newRow("Yes of Yes and No")
        << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes << QStringList{"Ok", "&No"};
}

void TestCustomMsgBox::buttons()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, clicked);
    QFETCH(QStringList, texts);

    // The constructor shows the box itself, with no exec(), so the box is visible at once and
    // stays visible until a button finishes it.
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Exit System?"), buttons);
    QVERIFY(box.isVisible());
    QCOMPARE(box.Title(), QStringLiteral("Tips"));
    QCOMPARE(box.Text(), QStringLiteral("Exit System?"));

    QStringList shown;
    // Buttons are gathered in this fixed order, whatever their order on screen. Each one the box
    // offers must have exactly kButtonWidth by kButtonHeight.
    for (QMessageBox::StandardButton b :
         {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        if (QAbstractButton *button = box.Button(b)) {
            shown << button->text();
            QCOMPARE(button->size(), QSize(CustomMsgBox::kButtonWidth, CustomMsgBox::kButtonHeight));
        }
    }
    QCOMPARE(shown, texts);

    QSignalSpy finished(&box, &QDialog::finished);
    box.Button(clicked)->click();
    QCOMPARE(finished.count(), 1);
    // The dialog's result is the clicked StandardButton's own value. For example, clicking Cancel
    // gives int(QMessageBox::Cancel), and the click also hides the box.
    QCOMPARE(box.result(), int(clicked));
    QVERIFY(!box.isVisible());
}

void TestCustomMsgBox::askWaitsForTheAnswer()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    bool seen = false;
    // Ask blocks in its own event loop, so this zero-delay timer fires inside that loop. It
    // records whether the box is modal and answers Cancel. If no box were open, `seen` would stay
    // false and Ask would not return through this path.
    QTimer::singleShot(0, [&seen] {
        CustomMsgBox *box = openBox();
        seen = box && box->isModal();
        if (box)
            box->Button(QMessageBox::Cancel)->click();
    });
    // Ok is passed as the default, but Ask must return the button actually clicked, here Cancel.
    const int answer = CustomMsgBox::Ask(&parent, QStringLiteral("Tips"), QStringLiteral("Exit System?"),
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    QVERIFY(seen);
    QCOMPARE(answer, int(QMessageBox::Cancel));
}

void TestCustomMsgBox::closeButtonAndIconDoubleClickClose_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("close button") << "CloseButton";
    QTest::newRow("icon double-click") << "IconLabel";
}

void TestCustomMsgBox::closeButtonAndIconDoubleClickClose()
{
    QFETCH(QString, target);
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Factory Reset?"),
                     QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The close button and the icon are found by object name, so renaming either widget in
    // CustomMsgBox breaks this lookup.
    QWidget *widget = box.findChild<QWidget *>(target);
    QVERIFY(widget);
    QSignalSpy finished(&box, &QDialog::finished);

    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->click();
    } else {
        // A single click on the icon must leave the box open; only the double-click that follows
        // closes it.
        QTest::mouseClick(widget, Qt::LeftButton);
        QVERIFY(box.isVisible());
        QTest::mouseDClick(widget, Qt::LeftButton);
    }
    QVERIFY(!box.isVisible());
    QCOMPARE(finished.count(), 1);
    // Closing without a button gives result 0, which equals QMessageBox::NoButton, so callers can
    // tell "closed" from any real answer.
    QCOMPARE(box.result(), 0);
}

void TestCustomMsgBox::noticeDeletesItselfWhenClosed()
{
    // ShowNotice hands back a box that the caller does not delete. The QPointer turns null once
    // the box deletes itself after Ok.
    QPointer<CustomMsgBox> box =
        CustomMsgBox::ShowNotice(nullptr, QStringLiteral("Tips"), QStringLiteral("Switch Work Mode Timeout"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->Text(), QStringLiteral("Switch Work Mode Timeout"));
    box->Button(QMessageBox::Ok)->click();
    // The box's deletion is posted as a DeferredDelete event, so it runs only when such events are
    // sent. Without this step the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box.isNull());
}

void TestCustomMsgBox::dragsByItsSurface()
{
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Drag me"));
    box.move(100, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();

    // Grabs the box 200 px in and 10 px down, a point on its own surface rather than on a child
    // button.
    const QPoint grab(200, 10);
    const QPoint globalGrab = box.mapToGlobal(grab);
    sendMouse(&box, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // The target is computed from the global grab point plus (30, 20), so the pointer travels
    // exactly that far from the press even if the box has already moved. QTRY allows the move to
    // land through later events.
    sendMouse(&box, QEvent::MouseMove, box.mapFromGlobal(globalGrab + QPoint(30, 20)), Qt::LeftButton);
    QTRY_COMPARE(box.pos(), start + QPoint(30, 20));
    sendMouse(&box, QEvent::MouseButtonRelease, box.mapFromGlobal(globalGrab + QPoint(30, 20)), Qt::NoButton);

    // After the release, moving the pointer leaves the box where it is.
    sendMouse(&box, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    QTest::qWait(20);
    QCOMPARE(box.pos(), start + QPoint(30, 20));
}

void TestCustomMsgBox::defaultButtonTakesEnter()
{
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Exit System?"),
                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Cancel is asked for as the default here, and Return must press it.
    auto *cancel = qobject_cast<QPushButton *>(box.Button(QMessageBox::Cancel));
    QVERIFY(cancel->isDefault());
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.result(), int(QMessageBox::Cancel));
}

void TestCustomMsgBox::enterNeverConfirmsAQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("askedDefault");
    QTest::addColumn<QMessageBox::StandardButton>("focused");

    // The rows vary the asked default and the focused button. In every row Cancel must be the only
    // default push button.
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    QTest::newRow("no default asked") << okCancel << QMessageBox::NoButton << QMessageBox::NoButton;
    QTest::newRow("Ok asked as default") << okCancel << QMessageBox::Ok << QMessageBox::NoButton;
    QTest::newRow("Ok has the focus") << okCancel << QMessageBox::NoButton << QMessageBox::Ok;
    QTest::newRow("Yes of Yes, No, Cancel")
        << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Yes << QMessageBox::Yes;
    QTest::newRow("Try again") << (QMessageBox::Retry | QMessageBox::Cancel) << QMessageBox::Retry
                               << QMessageBox::Retry;
}

// A question before something that cannot be taken back answers Enter with
// Cancel, whatever the caller asked for and wherever the focus is.
void TestCustomMsgBox::enterNeverConfirmsAQuestion()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, askedDefault);
    QFETCH(QMessageBox::StandardButton, focused);

    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Factory Reset?"), buttons,
                     askedDefault);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *cancel = qobject_cast<QPushButton *>(box.Button(QMessageBox::Cancel));
    QVERIFY(cancel->isDefault());
    // Every other push button, including any confirming button the caller asked to be default,
    // must have lost the default flag.
    for (QAbstractButton *b : box.findChildren<QAbstractButton *>()) {
        if (b != cancel)
            QVERIFY2(!qobject_cast<QPushButton *>(b) || !qobject_cast<QPushButton *>(b)->isDefault(),
                     qPrintable(b->text()));
    }
    // Focusing a confirming button is the case in which Return would otherwise press that button;
    // the expected answer stays Cancel.
    if (focused != QMessageBox::NoButton)
        box.Button(focused)->setFocus();
    // Return goes to the widget holding focus, or to the box if none does, as a real key press
    // would.
    QWidget *target = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QMessageBox::Cancel));

    // The operator still confirms with the mouse.
    CustomMsgBox again(nullptr, QStringLiteral("Tips"), QStringLiteral("Factory Reset?"), buttons,
                       askedDefault);
    // Picks the confirming button the row offers: Ok, else Yes, else Retry. For example, the "Try
    // again" row has Retry and Cancel, so Retry is clicked and its value becomes the result.
    const QMessageBox::StandardButton confirm = buttons.testFlag(QMessageBox::Ok)    ? QMessageBox::Ok
                                                : buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                                     : QMessageBox::Retry;
    again.Button(confirm)->click();
    QCOMPARE(again.result(), int(confirm));
}

void TestCustomMsgBox::buttonTextsFollowTheLanguage()
{
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Exit System?"),
                     QMessageBox::Ok | QMessageBox::Cancel);
    ButtonTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The translator's LanguageChange event is handled before the texts change, hence the polling
    // compare.
    QTRY_COMPARE(box.Button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.Button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // The box's own texts hold after the button box has had the event too.
    QTest::qWait(20);
    QCOMPARE(box.Button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCoreApplication::removeTranslator(&translator);
    // Removing the translator sends another LanguageChange, and the buttons return to the English
    // source texts.
    QTRY_COMPARE(box.Button(QMessageBox::Ok)->text(), QStringLiteral("Ok"));

    // Every button a question of the application offers takes our catalogue's
    // text, not the toolkit's English one.
    CustomMsgBox saveOrDiscard(nullptr, QStringLiteral("Tips"), QStringLiteral("Go back on line?"),
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // This box was built before the translator was installed. Its Save, Discard and Cancel texts
    // must still follow the language on the event alone.
    QCoreApplication::installTranslator(&translator);
    QTRY_COMPARE(saveOrDiscard.Button(QMessageBox::Save)->text(), QStringLiteral("保存"));
    QCOMPARE(saveOrDiscard.Button(QMessageBox::Discard)->text(), QStringLiteral("放弃"));
    QCOMPARE(saveOrDiscard.Button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    QCoreApplication::removeTranslator(&translator);
}

// Creates the application object and runs every private slot in declaration order, each `_data`
// slot feeding its test.
QTEST_MAIN(TestCustomMsgBox)
#include "tst_custommsgbox.moc"

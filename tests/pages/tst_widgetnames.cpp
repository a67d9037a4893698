// Widgets and layouts are named by their role. A form editor's own names
// (pushButton_7, label_3, groupBox_2 ...) say nothing about what a widget is
// for, and a style sheet or a test that reaches for one by name finds another
// form's widget of the same name, or the wrong one after the form is
// reworked. A few of them stay: they are the names the processor's
// documentation and our scripts use, so they must not go either.

#include "CustomMsgBox.h"
#include "InputSrcSetDlg.h"
#include "MachineCell.h"
#include "MainWindow.h"
#include "ORQ_OpSetDlg.h"
#include "ProgramDirectory.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;

namespace {

// The names a form editor gives by itself: the class's name with its first
// letter in lower case, numbered when there are several.
const QRegularExpression kEditorName(QStringLiteral(
    "^(pushButton|toolButton|radioButton|checkBox|label|lineEdit|textEdit|plainTextEdit|comboBox|spinBox|"
    "doubleSpinBox|groupBox|stackedWidget|tabWidget|scrollArea|scrollAreaWidgetContents|frame|widget|"
    "tableView|tableWidget|listView|listWidget|treeView|treeWidget|buttonBox|progressBar|horizontalSlider|"
    "verticalSlider|horizontalLayout|verticalLayout|gridLayout|formLayout|layoutWidget)(_\\d+)?$"));

QStringList Numbered(const char *base, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << (i == 1 ? QString::fromLatin1(base)
                         : QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i));
    return names;
}

struct Form {
    const char *name; // the class
    QStringList kept; // editor names that stay
};

// Every form built from a form file or named after one, with the names it
// keeps.
const QVector<Form> &Forms()
{
    static const QVector<Form> forms{
        {"MainWindow", Numbered("pushButton", 3, 6) << QStringLiteral("pushButton_8")}, // navigation
        {"OpParamSet", Numbered("pushButton", 1, 20) + Numbered("lineEdit", 1, 8)},
        {"OutputResoDlg", {"pushButton", "pushButton_4"}}, // Set, close
        {"LayerSettingDlg",
         Numbered("lineEdit", 1, 4) + Numbered("pushButton", 1, 9) + Numbered("groupBox", 2, 3)},
        {"ChromaKeyDlg", {"pushButton"}},
        {"LayerZoomDlg", Numbered("pushButton", 1, 3) + Numbered("lineEdit", 1, 6)},
        {"ORQ_LayerGroupDlg", {}},
        {"DestinationDlg", {"pushButton", "tabWidget"}},
        {"MachinePageDlg", {}},
        {"MachineCell", {}},
        {"InputSrcSetDlg", Numbered("pushButton", 1, 7)}, // crop, EDID, colour range
        {"ImageCrop", Numbered("pushButton", 1, 3) + Numbered("lineEdit", 1, 6)},
        {"EdidDlg", Numbered("pushButton", 1, 4) + Numbered("lineEdit", 1, 5)},
        {"HDMIRGBColorDlg", Numbered("pushButton", 1, 3)},
        {"ORQ_PicSetDlg", {"pushButton"}},
        {"LayerPicSetTabDlg", {"pushButton"}},
        {"ColorManagementDlg", {}},
        {"MiscDlg", Numbered("pushButton", 1, 20)},
        {"LogoSettingDlg", Numbered("pushButton", 1, 9)
                               << QStringLiteral("lineEdit") << QStringLiteral("groupBox")},
        {"StatusInfoDlg", Numbered("label", 1, 4)}, // the version lines
        {"CustomMsgBox", {}},
    };
    return forms;
}

// The form (a class of ours, not of the toolkit) that `o` belongs to.
QString FormOf(const QObject *o)
{
    for (const QObject *p = o->parent(); p; p = p->parent()) {
        const QString cls = QString::fromLatin1(p->metaObject()->className());
        if (!cls.startsWith(QLatin1Char('Q')))
            return cls;
    }
    return QString();
}

} // namespace

class TestWidgetNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorNamesAreOnlyTheKeptOnes_data();
    void editorNamesAreOnlyTheKeptOnes();

private:
    QTemporaryDir programDir_;
    std::unique_ptr<Core> core_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<CustomMsgBox> box_;
    QHash<QString, QStringList> namesByForm_;
};

void TestWidgetNames::initTestCase()
{
    SetProgramDirectory(programDir_.path());
    core_ = std::make_unique<Core>(Core::Options{false});
    MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    window_ = std::make_unique<MainWindow>(*core_, options);
    // What is only built when first asked for.
    for (int i = 0; i < PageCount; ++i)
        QVERIFY(window_->Page(PageIndex(i)));
    auto *input = qobject_cast<InputSrcSetDlg *>(window_->Page(InputPage));
    QVERIFY(input);
    input->CropDialog();
    input->EdidDialog();
    input->ColorRangeDialog();
    auto *layout = qobject_cast<ORQ_OpSetDlg *>(window_->Page(LayoutPage));
    QVERIFY(layout);
    layout->EnsureInputList();
    new MachineCell(window_->Page(DestinationPage)); // a tile, as a processor's answer adds it
    box_ = std::make_unique<CustomMsgBox>(nullptr, QStringLiteral("Tips"), QStringLiteral("?"),
                                          QMessageBox::Ok | QMessageBox::Cancel);

    QList<QObject *> roots{window_.get(), box_.get()};
    if (QWidget *video = window_->VideoWindow())
        roots << video;
    for (QObject *root : roots) {
        namesByForm_[QString::fromLatin1(root->metaObject()->className())];
        for (const QObject *o : root->findChildren<QObject *>())
            if (!o->objectName().isEmpty())
                namesByForm_[FormOf(o)] << o->objectName();
    }
}

void TestWidgetNames::cleanupTestCase()
{
    box_.reset();
    window_.reset();
    core_.reset();
    SetProgramDirectory(QString());
}

void TestWidgetNames::editorNamesAreOnlyTheKeptOnes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("kept");
    for (const Form &f : Forms())
        QTest::newRow(f.name) << QString::fromLatin1(f.name) << f.kept;
    QTest::newRow("any other") << QString() << QStringList();
}

void TestWidgetNames::editorNamesAreOnlyTheKeptOnes()
{
    QFETCH(QString, form);
    QFETCH(QStringList, kept);
    QStringList names;
    if (form.isEmpty()) {
        for (auto it = namesByForm_.cbegin(); it != namesByForm_.cend(); ++it)
            if (std::none_of(Forms().cbegin(), Forms().cend(),
                             [&](const Form &f) { return it.key() == QLatin1String(f.name); }))
                names += it.value();
    } else {
        QVERIFY2(namesByForm_.contains(form), "the form was not built");
        names = namesByForm_.value(form);
    }
    QStringList editorNames;
    for (const QString &name : names)
        if (kEditorName.match(name).hasMatch() && !kept.contains(name))
            editorNames << name;
    QVERIFY2(editorNames.isEmpty(),
             qPrintable(QStringLiteral("named by the editor: ") + editorNames.join(QLatin1Char(' '))));
    QStringList gone;
    for (const QString &name : kept)
        if (!names.contains(name))
            gone << name;
    QVERIFY2(gone.isEmpty(),
             qPrintable(QStringLiteral("kept names missing: ") + gone.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestWidgetNames)
#include "tst_widgetnames.moc"

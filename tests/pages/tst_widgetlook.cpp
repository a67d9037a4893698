// The look: every image the widgets and pages name is compiled in at the
// size it is drawn at, the style sheets load, "Microsoft YaHei" resolves to
// a font with Chinese glyphs, and the styled widgets paint with their
// images. With ZQ_SCREENSHOT_DIR set, each widget is also saved as a PNG.

#include "CustomMsgBox.h"
#include "NeoSliderComb.h"
#include "ProgressWithTimeout.h"
#include "ResizeShowComponent.h"
#include "ResourcePaths.h"
#include "StyleLoader.h"
#include "TitleBar.h"

#include "LogCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRawFont>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The look as it must stay: the accent, the bars' and the content's grounds.
const QColor kAccent(239, 156, 0);
// kBar is the ground expected on the title bar, the message box caption and the progress dialog.
// kContent is the message body's ground.
const QColor kBar(46, 46, 46);
const QColor kContent(64, 64, 64);

// Share of pixels close to the accent colour.
double accentShare(const QImage &image)
{
    // Pixels count when their hue is within 8 of the accent's and their saturation and value both
    // exceed 150 on the 0 to 255 scale. Greys have hue -1 in QColor, so grey grounds never count.
    // Example: 200 hits in a 100x20 grab gives 0.1.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const QColor accent = kAccent;
    int hits = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.hue() - accent.hue()) <= 8 && c.saturation() > 150 && c.value() > 150)
                ++hits;
        }
    }
    // A null image has zero area; it returns 0 here instead of dividing by zero.
    return img.isNull() ? 0.0 : double(hits) / (img.width() * img.height());
}

void saveShot(QWidget *widget, const QString &name)
{
    // Screenshots are taken only when this variable is set; the directory is created on demand,
    // and failed saves are not reported.
    const QString dir = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestWidgetLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imagesAreCompiledIn_data();
    void imagesAreCompiledIn();
    void rotationImagesAreCompiledIn();
    void appIconHoldsEverySize();
    void styleSheetsLoad();
    void missingStyleSheetIsLogged();
    void uiFontHasChineseGlyphs();
    void titleBarLook();
    void sliderLook();
    void messageBoxLook();
    void progressLook();
    void resizeComponentLook();
    void pageStyleLook();
};

void TestWidgetLook::initTestCase()
{
    // Resources are registered once, before any test reads an image or style sheet from its
    // resource path.
    zq::InitWidgetResources();
}

void TestWidgetLook::init()
{
    // The widgets are seen under the application style, as in the application.
    QVERIFY(zq::LoadApplicationStyle(qApp));
}

void TestWidgetLook::cleanup()
{
    // Clearing the application sheet means every test starts from the sheet init loads and nothing
    // a test changed.
    qApp->setStyleSheet(QString());
}

// Each row pairs a resource path with the size it is drawn at. The path doubles as the row name.
void TestWidgetLook::imagesAreCompiledIn_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    using namespace zq::res;
    const struct {
        const char *path;
        QSize size;
    } images[] = {
        {kCloseWindow, {20, 20}},    {kMinimizeWindow, {20, 20}},
        {kMaximizeWindow, {20, 20}}, {kRestoreWindow, {20, 20}},
        {kKeyboardOk, {30, 30}},     {kSyncLock, {30, 30}},
        {kNetReceive, {30, 30}},     {kNetTransmit, {30, 30}},
        {kNetError, {30, 30}},       {kPageButtonOff, {96, 32}},
        {kPageButtonOn, {96, 32}},   {kOnOffOff, {70, 32}},
        {kOnOffOn, {70, 32}},        {kRadioOff, {36, 36}},
        {kRadioOn, {36, 36}},        {kTabOff, {96, 32}},
        {kTabOn, {96, 32}},          {kZoomIn, {32, 32}},
        {kZoomInHover, {32, 32}},    {kZoomOut, {32, 32}},
        {kZoomOutHover, {32, 32}},   {kSignalOff, {16, 16}},
        {kSignalOn, {16, 16}},       {kComboArrow, {12, 8}},
        {kSliderChannel, {140, 12}}, {kSliderChannelFilled, {140, 12}},
        {kSliderThumb, {25, 28}},    {kProgressTrack, {300, 32}},
        {kProgressChunk, {300, 32}}, {kDragInput, {30, 40}},
    };
    for (const auto &image : images)
        QTest::newRow(image.path) << QString::fromLatin1(image.path) << image.size;
}

void TestWidgetLook::imagesAreCompiledIn()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    // A null image means the path is missing or unreadable; the path is printed to name it.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // Every listed image must carry alpha, so that it blends over the grey grounds.
    QVERIFY(image.hasAlphaChannel());
}

void TestWidgetLook::rotationImagesAreCompiledIn()
{
    const char *const names[] = {
        "RotateOff",           "RotateOn",           "RotateOnDisable",     "RotateOff90",
        "RotateOn90",          "RotateOn90Disable",  "RotateOff270",        "RotateOn270",
        "RotateOn270Disable",  "Rotate_HOff",        "RotateHOn",           "RotateHDisable",
        "RotateHOff180",       "RotateHOn180",       "RotateHOn180Disable", "RotateOff180",
        "RotateOn180",         "RotateOn180Disable", "RotateHOff270",       "RotateHOn270",
        "RotateHOn270Disable", "RotateHOff90",       "RotateHOn90",         "RotateHOn90Disable",
    };
    // The set collects a hash of each image's pixel bytes. Identical pictures hash alike, so the
    // count below equals the 24 names only if every picture differs.
    QSet<qint64> distinct;
    for (const char *name : names) {
        const QImage image(QStringLiteral(":/res/Image/%1.png").arg(QLatin1String(name)));
        QVERIFY2(!image.isNull(), name);
        // The hash is taken over the pixel bytes and not the cache key, so two files holding the
        // same picture fall into one entry.
        distinct.insert(image.cacheKey() ? qHash(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                                            int(image.sizeInBytes())))
                                         : 0);
    }
    // Each state and turn has a picture of its own.
    QCOMPARE(distinct.size(), int(std::size(names)));
}

void TestWidgetLook::appIconHoldsEverySize()
{
    QImageReader reader(QString::fromLatin1(zq::res::kAppIcon));
    // imageCount counts the pictures held in the icon file. The QIcon must then list each required
    // size among them.
    QVERIFY(reader.imageCount() >= 4);
    const QIcon icon(QString::fromLatin1(zq::res::kAppIcon));
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize &s : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)})
        QVERIFY2(sizes.contains(s), qPrintable(QStringLiteral("%1 px missing").arg(s.width())));
}

void TestWidgetLook::styleSheetsLoad()
{
    QString main;
    // ReadStyleSheet fills main from the resource. The sheet must name the UI font and a
    // page-button image.
    QVERIFY(zq::ReadStyleSheet(QString::fromLatin1(zq::res::kMainStyleSheet), &main));
    QVERIFY(main.contains(QStringLiteral("Microsoft YaHei")));
    QVERIFY(main.contains(QStringLiteral(":/res/Image/HPageOn.png")));

    QVERIFY(zq::LoadApplicationStyle(qApp));
    // The application sheet must equal the file text exactly.
    QCOMPARE(qApp->styleSheet(), main);

    QWidget panel;
    // The per-widget sheet is checked for its group box rules.
    QVERIFY(zq::LoadWidgetStyle(&panel, QString::fromLatin1(zq::res::kOpParamStyleSheet)));
    QVERIFY(panel.styleSheet().contains(QStringLiteral("QGroupBox")));
}

void TestWidgetLook::missingStyleSheetIsLogged()
{
    LogCapture log;
    QWidget panel;
    panel.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    // A failed load must log the message exactly once and leave the widget's existing sheet as it
    // was.
    QVERIFY(!zq::LoadWidgetStyle(&panel, QStringLiteral(":/res/qss/missing.qss")));
    QCOMPARE(log.count(QStringLiteral("Can't open the style sheet file.")), 1);
    QCOMPARE(panel.styleSheet(), QStringLiteral("QWidget { color: red; }"));
}

void TestWidgetLook::uiFontHasChineseGlyphs()
{
    const QFont font = zq::UiFont(12);
    const QFontInfo info(font);
    const QStringList available = QFontDatabase().families();
    // Only when the named family is not installed must the resolved family be one of
    // UiFontSubstitutes. Either way, the glyph check below applies.
    if (!available.contains(QString::fromLatin1(zq::kUiFontFamily))) {
        QVERIFY2(zq::UiFontSubstitutes().contains(info.family()),
                 qPrintable(QStringLiteral("resolved to %1").arg(info.family())));
    }
    // The raw font for the simplified Chinese writing system must cover every character of the
    // sample text.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    const QString text = QStringLiteral("图像设置输出模式");
    for (const QChar c : text)
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("no glyph for %1").arg(c)));
}

void TestWidgetLook::titleBarLook()
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(900, 120);
    window.setObjectName(QStringLiteral("window"));
    // The id selector grounds only the window, so the bar's own colour shows in the grab.
    window.setStyleSheet(QStringLiteral("#window { background-color: rgb(64,64,64); }"));
    auto *bar = new TitleBar(&window);
    bar->SetTitleIcon(QString::fromLatin1(zq::res::kAppIcon));
    bar->SetTitleText(0, QStringLiteral("LED-ZQ770"));
    bar->SetTitleText(1, QStringLiteral("输出设置"));
    bar->SetTitleText(3, QStringLiteral("Mosaic Mode: DVI"));
    bar->SetStatusIcon(0, QString::fromLatin1(zq::res::kKeyboardOk));
    bar->SetStatusIcon(1, QString::fromLatin1(zq::res::kSyncLock));
    bar->SetStatusIcon(2, QString::fromLatin1(zq::res::kNetReceive));
    // The application style names a font for every widget; the captions
    // keep their own sizes under it.
    window.show();
    // Fonts are compared only after exposure, when the application sheet has been applied to the
    // labels.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The expected point sizes per caption index are 14, 12, 10 and 10.
    const int sizes[TitleBar::kTextLabelCount] = {14, 12, 10, 10};
    for (int i = 0; i < TitleBar::kTextLabelCount; ++i) {
        auto *label = bar->findChild<QLabel *>(QStringLiteral("TitleText%1").arg(i));
        QVERIFY(label);
        QCOMPARE(label->font().pointSize(), sizes[i]);
    }
    const QImage shot = bar->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() / 2, 2), kBar);
    // The window buttons show only their icons on the bar, not page buttons.
    const QRect close = bar->CloseButton()->geometry();
    // The close button's corner and its left-middle pixel must both show the bar colour. The
    // window buttons therefore paint only their icons, with no page-button ground.
    QCOMPARE(shot.pixelColor(close.topLeft() + QPoint(1, 1)), kBar);
    QCOMPARE(shot.pixelColor(close.left() + 1, close.center().y()), kBar);
    // More than 1% of the bar must be accent, coming from the caption and status icons.
    QVERIFY(accentShare(shot) > 0.01);
    saveShot(&window, QStringLiteral("titlebar"));
}

void TestWidgetLook::sliderLook()
{
    QWidget panel;
    panel.setStyleSheet(QStringLiteral("background-color: rgb(64,64,64);"));
    auto *column = new QVBoxLayout(&panel);
    // Only the first slider, at 60 of 100, is measured. The other two configurations appear only
    // in the screenshot.
    auto *brightness = new NeoSliderComb;
    brightness->SetRange(0, 100);
    brightness->SetValue(60);
    auto *pattern = new NeoSliderComb;
    pattern->SetLabelText(QStringLiteral("Test Pattern"));
    pattern->SetRange(0, 111);
    pattern->SetSpecialText(QStringLiteral("OFF"));
    auto *disabled = new NeoSliderComb;
    disabled->SetLabelText(QStringLiteral("亮度"));
    disabled->SetRange(0, 64);
    disabled->SetValue(32);
    disabled->SetComboEnabled(false);
    column->addWidget(brightness);
    column->addWidget(pattern);
    column->addWidget(disabled);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // The filled groove and the thumb come from the images: orange on grey.
    QVERIFY(accentShare(brightness->Slider()->grab().toImage()) > 0.05);
    // At least 5% of the slider must be accent, from the filled groove and the thumb. Slider and
    // field must keep the fixed sizes given by NeoSliderComb's constants.
    QCOMPARE(brightness->Slider()->size(), QSize(NeoSliderComb::kSliderWidth, NeoSliderComb::kRowHeight));
    QCOMPARE(brightness->Field()->size(), QSize(NeoSliderComb::kFieldWidth, NeoSliderComb::kRowHeight));
    saveShot(&panel, QStringLiteral("neoslidercomb"));
}

void TestWidgetLook::messageBoxLook()
{
    CustomMsgBox box(nullptr, QStringLiteral("Tips"), QStringLiteral("Exit System?  退出系统?"),
                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // The test waits for exposure without calling show, so constructing the box is expected to
    // show it.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The box has a fixed size of 432x200. The accent is expected at the corner, the bar colour in
    // the caption at 200,10, and the content ground at 20,60.
    QCOMPARE(box.size(), QSize(432, 200));
    const QImage shot = box.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), kAccent);
    QCOMPARE(shot.pixelColor(200, 10), kBar);
    QCOMPARE(shot.pixelColor(20, 60), kContent);
    // The message must stand out from its background.
    const QLabel *message = box.findChild<QLabel *>(QStringLiteral("MessageLabel"));
    QVERIFY(message);
    const QColor text = message->palette().color(QPalette::WindowText);
    // The message colour's lightness must differ from the content ground's by more than 100, out
    // of 255.
    QVERIFY2(qAbs(text.lightness() - kContent.lightness()) > 100, qPrintable(text.name()));
    saveShot(&box, QStringLiteral("custommsgbox"));
}

void TestWidgetLook::progressLook()
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    ProgressWithTimeout progress(&owner);
    progress.start(QStringLiteral("Switch Work Mode..."), true, 1000);
    // The dialog is polled for, since it may appear some time after start.
    QTRY_VERIFY(progress.Dialog()->isVisible());
    progress.Dialog()->setValue(45);
    // Processing events lets the value change settle before the grab.
    QCoreApplication::processEvents();
    const QImage shot = progress.Dialog()->grab().toImage();
    QCOMPARE(shot.pixelColor(3, 3), kBar);
    // At 45 percent the chunk image must make more than 2% of the dialog accent, and the top-left
    // must show the bar ground.
    QVERIFY(accentShare(shot) > 0.02);
    saveShot(progress.Dialog(), QStringLiteral("progress"));
    // Finish ends the progress before the objects are destroyed.
    progress.Finish();
}

void TestWidgetLook::resizeComponentLook()
{
    QWidget area;
    area.resize(192, 108);
    area.setStyleSheet(QStringLiteral("background-color: rgb(16,16,16);"));
    auto *component = new ResizeShowComponent(&area);
    // A real range of 1920x1080 is shown in a 192x108 area, a tenth of its size. The rectangle
    // 400..1399 by 200..799 therefore spans about 40..140 by 20..80. So 90,50 lies inside and
    // shows the component's grey, while 5,5 keeps the area's ground of 16.
    component->SetRealRange(0, 0, 1919, 1079);
    component->SetRealRect(400, 200, 1399, 799);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QImage shot = area.grab().toImage();
    QCOMPARE(shot.pixelColor(90, 50), QColor(166, 166, 166));
    QCOMPARE(shot.pixelColor(5, 5), QColor(16, 16, 16));
    saveShot(&area, QStringLiteral("resizeshowcomponent"));
}

void TestWidgetLook::pageStyleLook()
{
    QDialog page;
    page.resize(520, 300);
    auto *column = new QVBoxLayout(&page);
    auto *row = new QHBoxLayout;
    auto *normal = new QPushButton(QStringLiteral("输入设置"));
    auto *checked = new QPushButton(QStringLiteral("OUTPUT"));
    checked->setCheckable(true);
    checked->setChecked(true);
    auto *disabled = new QPushButton(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto *onOff = new QPushButton;
    // The onOff property is set before the page is shown and styled. The size check below expects
    // the switch to take the 70x32 size of the switch images.
    onOff->setProperty("onOff", true);
    onOff->setCheckable(true);
    onOff->setChecked(true);
    auto *off = new QPushButton;
    off->setProperty("onOff", true);
    off->setCheckable(true);
    for (QWidget *w :
         {static_cast<QWidget *>(normal), static_cast<QWidget *>(checked), static_cast<QWidget *>(disabled),
          static_cast<QWidget *>(onOff), static_cast<QWidget *>(off)})
        row->addWidget(w);
    column->addLayout(row);
    auto *group = new QGroupBox(QStringLiteral("Layer Setting"));
    auto *form = new QHBoxLayout(group);
    form->addWidget(new QLabel(QStringLiteral("Hpos")));
    auto *field = new QLineEdit(QStringLiteral("1920"));
    form->addWidget(field);
    form->addWidget(new QLabel(QStringLiteral("Vpos")));
    auto *readOnly = new QLineEdit(QStringLiteral("1080"));
    readOnly->setReadOnly(true);
    form->addWidget(readOnly);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Input 1"), QStringLiteral("Input 2")});
    form->addWidget(combo);
    column->addWidget(group);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The checked page button and the switched-on switch carry the accent.
    QVERIFY(accentShare(checked->grab().toImage()) > accentShare(normal->grab().toImage()) + 0.02);
    // The checked button must beat the normal one by 2 points of accent share. The switched-on
    // switch must be over 30% accent, and the switched-off one under 5%.
    QVERIFY(accentShare(onOff->grab().toImage()) > 0.3);
    QVERIFY(accentShare(off->grab().toImage()) < 0.05);
    QCOMPARE(onOff->size(), QSize(70, 32));
    saveShot(&page, QStringLiteral("pagestyle"));
}

QTEST_MAIN(TestWidgetLook)
#include "tst_widgetlook.moc"

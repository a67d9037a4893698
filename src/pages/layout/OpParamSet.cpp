/*
 * The output-parameter panel below the layout canvas: it builds its groups of fields and buttons,
 * each given an object name that Control<T>() is later called with, and it shows and edits the
 * window record of the selected output. The canvas index of that output is kept in canvasOutput_
 * and its record index in current_. recordOf() and recordAt() map between the two for the current
 * working and output modes, and recordAt() returns null for records outside the mode's group.
 * Edits go out through Edits() and the zq change functions, and the canvas is repainted from the
 * record through sigOPOnoff and sigOPPosChange. RecordEvents signals refresh the panel when the
 * processor reports. A mode change starts progress_, which runs until the matching report arrives
 * or a read-back ends.
 */
#include "OpParamSet.h"

#include "CustomMsgBox.h"
#include "OutputEdits.h"
#include "OutputResoDlg.h"
#include "OutputRules.h"
#include "ProgressWithTimeout.h"
#include "ResourcePaths.h"
#include "SendsLayout.h"
#include "StyleLoader.h"
#include "SystemEdits.h"
#include "TypedSends.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace zq::layout;

namespace {

// Upper bound of the integer validator on every position and size field.
constexpr int kFieldMax = 99999;
// Fixed pixel width of each numeric field.
constexpr int kFieldWidth = 58;
// Used by resetOutput() as the width of both the mosaic rectangle and the output window;
// kResetHeight is the matching height.
constexpr int kResetSize = 1920;
constexpr int kResetHeight = 1080;
// Compared with BoardFlag in applyVariantLabels(): 1 renames the switcher and mode buttons to DP
// and hides the HDMI settings button.
constexpr quint8 kVariantDp = 1;
// Values 3 and 4 hide the output-mode group; 4 also gives the switcher button the plain "Switcher
// Mode" text.
constexpr quint8 kVariantNoModes3 = 3;
constexpr quint8 kVariantNoModes4 = 4;

// Binds one checkable HDMI button to one field of HdmiCfgRecord and the value it sets.
struct HdmiChoice {
    const char *name;
    int field; // 0 colour space, 1 colour depth, 2 RGB range, 3 HDR, 4 signal type, 5 output port
    int value;
};
// Two entries per field, fields 0 to 5 in order. buildHdmiGroup() puts each consecutive pair in
// one exclusive group and under one label, and Retranslate() gives texts in this same order, so
// entries must stay paired and ordered.
const HdmiChoice kHdmiChoices[] = {
    {"pushButton", 0, 0},    {"pushButton_2", 0, 1},  {"pushButton_3", 1, 0},  {"pushButton_4", 1, 1},
    {"pushButton_5", 2, 1},  {"pushButton_6", 2, 0},  {"pushButton_12", 3, 0}, {"pushButton_13", 3, 1},
    {"pushButton_17", 4, 0}, {"pushButton_18", 4, 1}, {"pushButton_19", 5, 0}, {"pushButton_20", 5, 1},
};
// Number of field pairs in kHdmiChoices (12 entries / 2), and so the number of labels in
// hdmiLabels_.
constexpr int kHdmiRows = 6;

// Reads a field by its index; any index outside 0 to 4 reads OutputPort.
int HdmiValue(const HdmiCfgRecord &h, int field)
{
    switch (field) {
    case 0:
        return h.ColorSpace;
    case 1:
        return h.ColorDepth;
    case 2:
        return h.RgbRange;
    case 3:
        return h.HdrOnOff;
    case 4:
        return h.SignalType;
    default:
        return h.OutputPort;
    }
}

// Writes the field that HdmiValue() reads for the same index; the last three fields are narrowed
// to quint8.
void SetHdmiValue(HdmiCfgRecord &h, int field, int value)
{
    switch (field) {
    case 0:
        h.ColorSpace = value;
        break;
    case 1:
        h.ColorDepth = value;
        break;
    case 2:
        h.RgbRange = value;
        break;
    case 3:
        h.HdrOnOff = quint8(value);
        break;
    case 4:
        h.SignalType = quint8(value);
        break;
    default:
        h.OutputPort = quint8(value);
        break;
    }
}

} // namespace

// The groups must be built before the connections below, because those look the controls up by the
// object names the build calls gave them.
OpParamSet::OpParamSet(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent), params_(new QWidget(this)),
      resoDlg_(new OutputResoDlg(core, edits, this)), progress_(new ProgressWithTimeout(this))
{
    setObjectName(QStringLiteral("OpParamSet"));
    zq::LoadWidgetStyle(this, QString::fromLatin1(zq::res::kOpParamStyleSheet));

    auto *row = new QHBoxLayout(params_);
    row->setContentsMargins(4, 0, 4, 2);
    row->setSpacing(6);
    // The switch's label comes first among the labels Retranslate() fills.
    auto *onLabel = new QLabel;
    onLabel->setObjectName(QStringLiteral("OutputOnLabel"));
    // fieldLabels_[0] is this label. The mosaic group then adds entries 1 to 4 and the window
    // group 5 to 8, which is the indexing Retranslate() uses, so the build order must stay.
    fieldLabels_ << onLabel;
    row->addWidget(buildMosaicGroup());
    row->addWidget(buildWindowGroup());

    auto *actions = new QGridLayout;
    actions->setSpacing(6);
    actions->addWidget(onLabel, 0, 0);
    // pushButton_10 is checkable: its clicked(bool) hands the new checked state to outputOnOff().
    actions->addWidget(button("pushButton_10", true), 0, 1);
    actions->addWidget(button("pushButton_11"), 0, 2);
    actions->addWidget(button("pushButton_7"), 1, 0);
    actions->addWidget(button("pushButton_8"), 1, 1);
    actions->addWidget(button("pushButton_9"), 1, 2);
    row->addLayout(actions);
    row->addWidget(buildModeRow());

    workGroup_ = new QGroupBox(params_);
    workGroup_->setObjectName(QStringLiteral("WorkModeGroup"));
    auto *work = new QVBoxLayout(workGroup_);
    work->setContentsMargins(6, 2, 6, 4);
    work->setSpacing(2);
    // An exclusive button group, so exactly one work-mode button can be checked at a time.
    auto *workButtons = new QButtonGroup(this);
    for (const char *name : {"pushButton_14", "pushButton_15", "pushButton_16"}) {
        QPushButton *b = button(name, true);
        workButtons->addButton(b);
        work->addWidget(b);
    }
    row->addWidget(workGroup_);
    // The HDMI group sits in the row but is hidden below until HDMISETTINGBTN is toggled on.
    row->addWidget(buildHdmiGroup());
    row->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(params_);
    // The resolution dialog shares the panel with params_; showResolution() and showParameters()
    // swap which one is visible.
    outer->addWidget(resoDlg_);
    resoDlg_->hide();
    hdmiGroup_->hide();

    connect(Control<QPushButton>("pushButton_10"), &QPushButton::clicked, this, &OpParamSet::outputOnOff);
    connect(Control<QPushButton>("pushButton_11"), &QPushButton::clicked, this, &OpParamSet::resetOutput);
    connect(Control<QPushButton>("pushButton_7"), &QPushButton::clicked, this,
            [this] { arrange(ArrangeKind::Horizontal); });
    connect(Control<QPushButton>("pushButton_8"), &QPushButton::clicked, this,
            [this] { arrange(ArrangeKind::Vertical); });
    connect(Control<QPushButton>("pushButton_9"), &QPushButton::clicked, this,
            [this] { arrange(ArrangeKind::Grid); });
    connect(Control<QLineEdit>("lineEdit"), &QLineEdit::editingFinished, this,
            [this] { mosaicFieldEdited(true); });
    connect(Control<QLineEdit>("lineEdit_2"), &QLineEdit::editingFinished, this,
            [this] { mosaicFieldEdited(false); });
    // which is 0 to 3 for x, y, width and height, in the same order as the names array in
    // windowFieldEdited(). That is why lineEdit_7 comes before lineEdit_6.
    int which = 0;
    for (const char *name : {"lineEdit_5", "lineEdit_7", "lineEdit_6", "lineEdit_8"}) {
        connect(Control<QLineEdit>(name), &QLineEdit::editingFinished, this,
                [this, which] { windowFieldEdited(which); });
        ++which;
    }
    connect(Control<QPushButton>("DVIMODEBTN"), &QPushButton::clicked, this, [this] { changeOutputMode(0); });
    connect(Control<QPushButton>("HDMIMODEBTN"), &QPushButton::clicked, this,
            [this] { changeOutputMode(1); });
    connect(Control<QPushButton>("OPRESOBTN"), &QPushButton::clicked, this, &OpParamSet::showResolution);
    // The output-wide HDMI settings take the place of the selected output's
    // fields while they are open, so that the panel keeps its width.
    connect(Control<QPushButton>("HDMISETTINGBTN"), &QPushButton::toggled, this, [this](bool on) {
        mosaicGroup_->setVisible(!on);
        windowGroup_->setVisible(!on);
        hdmiGroup_->setVisible(on);
    });
    connect(Control<QPushButton>("pushButton_14"), &QPushButton::clicked, this,
            [this] { changeWorkMode(WORKMODE_MOSAIC); });
    connect(Control<QPushButton>("pushButton_15"), &QPushButton::clicked, this,
            [this] { changeWorkMode(WORKMODE_SWITCH); });
    connect(Control<QPushButton>("pushButton_16"), &QPushButton::clicked, this,
            [this] { changeWorkMode(WORKMODE_BACKUP); });
    // Closing the resolution dialog brings the parameter row back.
    connect(resoDlg_, &OutputResoDlg::DlgClose, this, &OpParamSet::showParameters);

    // Processor reports reach the panel through these record events rather than through the page.
    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::OutputResolutionChanged, this, &OpParamSet::On_SigUIRefreshOutputReso);
    connect(&h, &zq::RecordEvents::OutputWindowChanged, this, &OpParamSet::On_SigUIRefreshOutputWindow);
    connect(&h, &zq::RecordEvents::OutputHdmiChanged, this, &OpParamSet::On_SigUIRefreshOutputHdmiSetting);
    connect(&h, &zq::RecordEvents::ReadBackEnded, this, &OpParamSet::On_SigUIRefreshRequstCmdEnd);
    connect(&h, &zq::RecordEvents::HdrStatusReported, this, &OpParamSet::On_SigUIRefreshHDRStatus);
    connect(&h, &zq::RecordEvents::VersionReported, this, &OpParamSet::On_SigUIRefreshMachineVer);

    // Texts first, then the values from the record as it stands when the panel is built.
    Retranslate();
    refreshFields();
    refreshHdmiButtons();
}

// The validator accepts only 0 to kFieldMax, read in EntryLocale(). It is parented to the edit, so
// it is deleted with it.
QLineEdit *OpParamSet::field(const char *name, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    auto *v = new QIntValidator(0, kFieldMax, e);
    v->setLocale(EntryLocale());
    e->setValidator(v);
    e->setFixedWidth(kFieldWidth);
    e->setReadOnly(readOnly);
    return e;
}

QPushButton *OpParamSet::button(const char *name, bool checkable)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setCheckable(checkable);
    return b;
}

// Two rows of label/field pairs: entry i goes to row i/2, with its label in column (i%2)*2 and its
// field one column to the right. For example, i=3 puts lineEdit_4 at row 1, column 3. The two size
// fields (i >= 2) are read-only.
QWidget *OpParamSet::buildMosaicGroup()
{
    mosaicGroup_ = new QGroupBox(params_);
    mosaicGroup_->setObjectName(QStringLiteral("MosaicGroup"));
    auto *g = new QGridLayout(mosaicGroup_);
    g->setVerticalSpacing(4);
    const char *names[4] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel;
        fieldLabels_ << label;
        g->addWidget(label, i / 2, (i % 2) * 2);
        g->addWidget(field(names[i], i >= 2), i / 2, (i % 2) * 2 + 1);
    }
    return mosaicGroup_;
}

// Same grid as the mosaic group. Row 0 holds lineEdit_5 and lineEdit_7 and row 1 holds lineEdit_6
// and lineEdit_8, matching the Hpos, Vpos, Hact, Vact labels.
QWidget *OpParamSet::buildWindowGroup()
{
    windowGroup_ = new QGroupBox(params_);
    windowGroup_->setObjectName(QStringLiteral("WindowGroup"));
    auto *g = new QGridLayout(windowGroup_);
    g->setVerticalSpacing(4);
    const char *names[4] = {"lineEdit_5", "lineEdit_7", "lineEdit_6", "lineEdit_8"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel;
        fieldLabels_ << label;
        g->addWidget(label, i / 2, (i % 2) * 2);
        g->addWidget(field(names[i]), i / 2, (i % 2) * 2 + 1);
    }
    return windowGroup_;
}

QWidget *OpParamSet::buildModeRow()
{
    auto *box = new QWidget(params_);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    outputModeGroup_ = new QGroupBox(box);
    outputModeGroup_->setObjectName(QStringLiteral("OutputModeGroup"));
    auto *modeBox = new QVBoxLayout(outputModeGroup_);
    modeBox->setContentsMargins(6, 2, 6, 4);
    modeBox->setSpacing(2);
    // DVI and HDMI form an exclusive pair, so checking one mode button unchecks the other.
    auto *modes = new QButtonGroup(this);
    QPushButton *dvi = button("DVIMODEBTN", true);
    QPushButton *hdmi = button("HDMIMODEBTN", true);
    modes->addButton(dvi);
    modes->addButton(hdmi);
    modeBox->addWidget(dvi);
    modeBox->addWidget(hdmi);
    row->addWidget(outputModeGroup_);
    auto *more = new QVBoxLayout;
    more->setSpacing(4);
    more->addStretch(1);
    more->addWidget(button("OPRESOBTN"));
    more->addWidget(button("HDMISETTINGBTN", true));
    more->addWidget(button("EdgeBlednBTN"));
    row->addLayout(more);
    return box;
}

// Each even index starts a new exclusive pair and its row label. Pair p = i/2 goes to row p%3, and
// its label goes to column p/3*3 with the two buttons after it. For example, i=8 (pair 4) puts the
// label at row 1, column 3 and the buttons at columns 4 and 5, giving two blocks of three rows.
QWidget *OpParamSet::buildHdmiGroup()
{
    hdmiGroup_ = new QGroupBox(params_);
    hdmiGroup_->setObjectName(QStringLiteral("HdmiGroup"));
    auto *g = new QGridLayout(hdmiGroup_);
    g->setVerticalSpacing(2);
    QButtonGroup *pair = nullptr;
    int i = 0;
    for (const HdmiChoice &c : kHdmiChoices) {
        if (i % 2 == 0) {
            pair = new QButtonGroup(this);
            auto *label = new QLabel;
            hdmiLabels_ << label;
            g->addWidget(label, (i / 2) % 3, (i / 2) / 3 * 3);
        }
        QPushButton *b = button(c.name, true);
        pair->addButton(b);
        g->addWidget(b, (i / 2) % 3, (i / 2) / 3 * 3 + 1 + i % 2);
        // The button is captured so that hdmiClicked() can find its table entry by object name.
        connect(b, &QPushButton::clicked, this, [this, b] { hdmiClicked(b); });
        ++i;
    }
    return hdmiGroup_;
}

void OpParamSet::Retranslate()
{
    mosaicGroup_->setTitle(tr("Mosaic"));
    windowGroup_->setTitle(tr("Output Window"));
    workGroup_->setTitle(tr("Work Mode"));
    hdmiGroup_->setTitle(tr("HDMI 设置"));
    fieldLabels_[0]->setText(tr("Output:"));
    const char *names[4] = {QT_TR_NOOP("Hpos"), QT_TR_NOOP("Vpos"), QT_TR_NOOP("Hact"), QT_TR_NOOP("Vact")};
    for (int i = 0; i < 4; ++i) {
        // The mosaic labels (1 to 4) and the window labels (5 to 8) take the same four names.
        fieldLabels_[1 + i]->setText(tr(names[i]));
        fieldLabels_[5 + i]->setText(tr(names[i]));
    }
    Control<QPushButton>("pushButton_11")->setText(tr("Reset"));
    Control<QPushButton>("pushButton_7")->setText(tr("水平排布"));
    Control<QPushButton>("pushButton_8")->setText(tr("垂直排布"));
    Control<QPushButton>("pushButton_9")->setText(tr("田字排布"));
    outputModeGroup_->setTitle(tr("Output Mode"));
    Control<QPushButton>("DVIMODEBTN")->setText(tr("DVI"));
    Control<QPushButton>("OPRESOBTN")->setText(tr("输出分辨率"));
    Control<QPushButton>("HDMISETTINGBTN")->setText(tr("HDMI 设置"));
    Control<QPushButton>("EdgeBlednBTN")->setText(tr("Edge Blending"));
    Control<QPushButton>("pushButton_14")->setText(tr("Mosaic Mode"));
    Control<QPushButton>("pushButton_16")->setText(tr("Backup Mode"));
    const char *hdmiLabels[kHdmiRows] = {QT_TR_NOOP("Color Space"), QT_TR_NOOP("Color Depth"),
                                         QT_TR_NOOP("RGB Range"),   QT_TR_NOOP("HDR"),
                                         QT_TR_NOOP("Signal Type"), QT_TR_NOOP("Output Port")};
    for (int i = 0; i < kHdmiRows; ++i)
        hdmiLabels_[i]->setText(tr(hdmiLabels[i]));
    // One text per kHdmiChoices entry, in table order; the loop below indexes this array with the
    // table position.
    const char *hdmiTexts[] = {QT_TR_NOOP("RGB444"), QT_TR_NOOP("YUV444"),  QT_TR_NOOP("8 BIT"),
                               QT_TR_NOOP("10 BIT"), QT_TR_NOOP("Limited"), QT_TR_NOOP("Full"),
                               QT_TR_NOOP("OFF"),    QT_TR_NOOP("ON"),      QT_TR_NOOP("DVI"),
                               QT_TR_NOOP("HDMI"),   QT_TR_NOOP("DVI"),     QT_TR_NOOP("HDMI")};
    int i = 0;
    for (const HdmiChoice &c : kHdmiChoices)
        Control<QPushButton>(c.name)->setText(tr(hdmiTexts[i++]));
    progress_->SetCancelText(tr("Cancel"));
    // Runs last because it overrides the texts of pushButton_15 and HDMIMODEBTN according to
    // BoardFlag.
    applyVariantLabels();
}

void OpParamSet::applyVariantLabels()
{
    const quint8 variant = Data().BoardFlag;
    QPushButton *switcher = Control<QPushButton>("pushButton_15");
    QPushButton *mode1 = Control<QPushButton>("HDMIMODEBTN");
    if (variant == kVariantDp) {
        switcher->setText(tr("DP Switcher Mode"));
        mode1->setText(tr("DP"));
    } else if (variant == kVariantNoModes4) {
        switcher->setText(tr("Switcher Mode"));
        mode1->setText(tr("HDMI"));
    } else {
        switcher->setText(tr("HDMI Switcher"));
        mode1->setText(tr("HDMI"));
    }
    // Only variants 3 and 4 hide the DVI/HDMI choice.
    const bool modes = variant != kVariantNoModes3 && variant != kVariantNoModes4;
    outputModeGroup_->setVisible(modes);
    QPushButton *hdmi = Control<QPushButton>("HDMISETTINGBTN");
    // Hiding the button must not leave the HDMI group open with no way out.
    if (variant == kVariantDp)
        hdmi->setChecked(false);
    hdmi->setVisible(variant != kVariantDp);
}

// Maps a canvas index to its record index for the current working and output mode; a negative
// result means the canvas index is outside the group.
int OpParamSet::recordOf(int idx)
{
    const MachineData &d = Data();
    return OutputRecordFor(idx, d.SystemWork, d.M_OutputData.OutputMode);
}

// Null when the record has no canvas cell in the current modes, so every editor treats null as
// nothing selected.
OutputWindowCfg *OpParamSet::recordAt(int rec)
{
    const MachineData &d = Data();
    if (CanvasOutputFor(rec, d.SystemWork, d.M_OutputData.OutputMode) < 0)
        return nullptr;
    return &Data().M_OutputData.M_OPDisplayCfg[rec];
}

// With onOff set, the cell gets the record's switch state and mosaic rectangle; otherwise it gets
// only the rectangle. Nothing is emitted for a record off the canvas.
void OpParamSet::showOnCanvas(int rec, bool onOff)
{
    const MachineData &d = Data();
    const int idx = CanvasOutputFor(rec, d.SystemWork, d.M_OutputData.OutputMode);
    const OutputWindowCfg *w = recordAt(rec);
    if (idx < 0 || !w)
        return;
    if (onOff)
        emit sigOPOnoff(idx, MosaicRect(*w), w->OnOff != 0);
    else
        emit sigOPPosChange(idx, MosaicRect(*w));
}

void OpParamSet::refreshFields()
{
    const OutputWindowCfg *shown = recordAt(current_);
    // Outside the group (the modes changed under the selection) the fields
    // show nothing and edit nothing.
    const OutputWindowCfg none;
    // A default-constructed record stands in so that the code below needs no null checks.
    const OutputWindowCfg &w = shown ? *shown : none;
    Control<QPushButton>("pushButton_10")->setChecked(w.OnOff != 0);
    Control<QLineEdit>("lineEdit")->setText(QString::number(w.MosaicHS));
    Control<QLineEdit>("lineEdit_2")->setText(QString::number(w.MosaicVS));
    Control<QLineEdit>("lineEdit_3")->setText(QString::number(w.MosaicHAct));
    Control<QLineEdit>("lineEdit_4")->setText(QString::number(w.MosaicVAct));
    Control<QLineEdit>("lineEdit_5")->setText(QString::number(w.HS));
    Control<QLineEdit>("lineEdit_7")->setText(QString::number(w.VS));
    Control<QLineEdit>("lineEdit_6")->setText(QString::number(w.HAct));
    Control<QLineEdit>("lineEdit_8")->setText(QString::number(w.VAct));
}

// Checks only the button whose value matches. Its exclusive pair unchecks the other, and a value
// matching neither leaves the pair unchanged.
void OpParamSet::refreshHdmiButtons()
{
    const HdmiCfgRecord &h = Data().M_OutputData.HdmiCfg;
    for (const HdmiChoice &c : kHdmiChoices) {
        if (HdmiValue(h, c.field) == c.value)
            Control<QPushButton>(c.name)->setChecked(true);
    }
}

// The HDR buttons are enabled only for canvas output 0, and only in switch working mode or
// OUTPUTMODE_TWO.
void OpParamSet::On_SigClickOutputCell(int id)
{
    const MachineData &d = Data();
    canvasOutput_ = id;
    current_ = recordOf(id);
    const bool hdr =
        (d.SystemWork == WORKMODE_SWITCH || d.M_OutputData.OutputMode == OUTPUTMODE_TWO) && id == 0;
    Control<QPushButton>("pushButton_12")->setEnabled(hdr);
    Control<QPushButton>("pushButton_13")->setEnabled(hdr);
    refreshFields();
}

void OpParamSet::tellCut()
{
    CustomMsgBox::ShowNotice(this, tr("Tips"), tr("Output Window Exceed Output Resolution."));
}

void OpParamSet::On_SigMouseMoveOPCell(int idx, QRect realRc)
{
    // The record of the output that was dragged, whatever is selected now.
    const int rec = recordOf(idx);
    // A null record means the dragged cell is no longer in the group, so the drag is dropped.
    const OutputWindowCfg *w = recordAt(rec);
    if (!w)
        return;
    const ResolutionCfg &r = Data().M_OutputData.ResoCfg;
    // ApplyOutputDrag() fits the dragged rectangle to the output resolution and reports in cut
    // when it had to shrink it.
    const OutputDrag d = ApplyOutputDrag(*w, realRc, r.HAct, r.VAct);
    const bool sent = zq::DragOutputWindow(Edits(), tr("Move Output"), rec, d.record);
    // The canvas shows what the record holds: the cut size, or the old place
    // when the frame could not be queued.
    if (d.cut || !sent)
        showOnCanvas(rec, false);
    // The fields are refreshed only when the dragged output is also the selected one.
    if (rec == current_)
        refreshFields();
    if (d.cut)
        tellCut();
}

void OpParamSet::On_SigOutputCellOnOff(int idx, bool IsOnOff)
{
    // The × of one output switches that output; the selection stays.
    const int rec = recordOf(idx);
    const OutputWindowCfg *w = recordAt(rec);
    if (!w)
        return;
    OutputWindowCfg after = *w;
    after.OnOff = IsOnOff ? 1 : 0;
    // A refused change puts the cell's switch back to what the record holds.
    if (!zq::ChangeOutputWindow(Edits(), tr("Output On/Off"), rec, after))
        showOnCanvas(rec, true);
    if (rec == current_)
        refreshFields();
}

// Slot of pushButton_10. Without a record, the refresh puts the button back to unchecked. With
// one, the canvas and button are repainted from the record whether or not the change went out, so
// a refused switch shows the old state.
void OpParamSet::outputOnOff(bool on)
{
    const int rec = current_;
    const OutputWindowCfg *w = recordAt(rec);
    if (!w) {
        refreshFields();
        return;
    }
    OutputWindowCfg after = *w;
    after.OnOff = on ? 1 : 0;
    zq::ChangeOutputWindow(Edits(), tr("Output On/Off"), rec, after);
    showOnCanvas(rec, true);
    refreshFields();
}

// x true edits MosaicHS from lineEdit and false edits MosaicVS from lineEdit_2. Empty text
// restores the shown value, and negative input is clamped to 0.
void OpParamSet::mosaicFieldEdited(bool x)
{
    const int rec = current_;
    const OutputWindowCfg *w = recordAt(rec);
    QLineEdit *edit = Control<QLineEdit>(x ? "lineEdit" : "lineEdit_2");
    if (!w || edit->text().trimmed().isEmpty()) {
        refreshFields();
        return;
    }
    OutputWindowCfg after = *w;
    const quint32 value = quint32(std::max(0, ParseInteger(edit->text())));
    quint32 &target = x ? after.MosaicHS : after.MosaicVS;
    // An unchanged value sends nothing.
    if (target == value)
        return;
    target = value;
    zq::ChangeOutputWindow(Edits(), tr("Output Position"), rec, after);
    showOnCanvas(rec, false);
    refreshFields();
}

// Only the edited component is set in the request; the other optionals stay empty.
// DecideOutputWindow() may cut the window to fit, or refuse it.
void OpParamSet::windowFieldEdited(int which)
{
    static const char *const names[4] = {"lineEdit_5", "lineEdit_7", "lineEdit_6", "lineEdit_8"};
    QLineEdit *edit = Control<QLineEdit>(names[which]);
    const int rec = current_;
    const OutputWindowCfg *now = recordAt(rec);
    if (!now || edit->text().trimmed().isEmpty()) {
        refreshFields();
        return;
    }
    const int typed = std::max(0, ParseInteger(edit->text()));
    zq::OutputWindowRequest request;
    std::optional<int> *const fields[4] = {&request.x, &request.y, &request.width, &request.height};
    *fields[which] = typed;
    const zq::OutputWindowDecision decision = zq::DecideOutputWindow(Data(), rec, request);
    // A refused request keeps the current record, so same is true and nothing is sent; the refresh
    // then restores the typed field.
    const OutputWindowCfg after = decision.allowed ? decision.after : *now;
    const bool cut = decision.cut;
    const bool same =
        after.HS == now->HS && after.VS == now->VS && after.HAct == now->HAct && after.VAct == now->VAct;
    if (!same) {
        zq::ChangeOutputWindow(Edits(), tr("Output Window"), rec, after);
        // Only a width or height edit (which 2 or 3) repaints the canvas cell.
        if (which >= 2)
            showOnCanvas(rec, false);
    }
    refreshFields();
    // The notice follows the refresh so that the fields already show the cut values.
    if (cut)
        tellCut();
}

// Puts both the mosaic rectangle and the window at 0,0 with size kResetSize × kResetHeight; the
// on/off switch is kept.
void OpParamSet::resetOutput()
{
    const int rec = current_;
    const OutputWindowCfg *w = recordAt(rec);
    if (!w)
        return;
    OutputWindowCfg after = *w;
    after.MosaicHS = 0;
    after.MosaicVS = 0;
    after.MosaicHAct = kResetSize;
    after.MosaicVAct = kResetHeight;
    after.HS = 0;
    after.VS = 0;
    after.HAct = kResetSize;
    after.VAct = kResetHeight;
    zq::ChangeOutputWindow(Edits(), tr("Reset Output"), rec, after);
    refreshFields();
    showOnCanvas(rec, false);
}

void OpParamSet::arrange(ArrangeKind kind)
{
    const MachineData &d = Data();
    int first = 0, count = 0;
    // OutputGroup() gives the first record and count of the group for the current modes; only
    // those records are arranged.
    OutputGroup(d.SystemWork, d.M_OutputData.OutputMode, first, count);
    QVector<PlacedOutput> group;
    for (int r = first; r < first + count; ++r) {
        const OutputWindowCfg &w = d.M_OutputData.M_OPDisplayCfg[r];
        PlacedOutput p;
        p.on = w.OnOff != 0;
        p.x = w.MosaicHS;
        p.y = w.MosaicVS;
        p.w = w.MosaicHAct;
        p.h = w.MosaicVAct;
        group << p;
    }
    const Arrangement how = kind == ArrangeKind::Horizontal ? Arrangement::Horizontal
                            : kind == ArrangeKind::Vertical ? Arrangement::Vertical
                                                            : Arrangement::Grid;
    // placed[i] is read for each of the count records, so Arrange() must return one entry per
    // input in the same order.
    const QVector<PlacedOutput> placed = zq::layout::Arrange(how, group);
    QVector<int> records;
    QVector<OutputWindowCfg> after;
    for (int i = 0; i < count; ++i) {
        const OutputWindowCfg &w = d.M_OutputData.M_OPDisplayCfg[first + i];
        // The positions are compared as qint64 so that the unsigned record fields meet the signed
        // placement values without conversion surprises. Unmoved outputs are left out of the edit.
        if (qint64(w.MosaicHS) == placed[i].x && qint64(w.MosaicVS) == placed[i].y)
            continue;
        OutputWindowCfg moved = w;
        moved.MosaicHS = quint32(placed[i].x);
        moved.MosaicVS = quint32(placed[i].y);
        records << first + i;
        after << moved;
    }
    if (!records.isEmpty()) {
        // All moved outputs go in one edit; their sizes are kept.
        zq::ChangeOutputWindows(Edits(), tr("Arrange Outputs"), records, after);
        for (int r : records)
            showOnCanvas(r, false);
    }
    refreshFields();
    // Emitted even when nothing moved.
    emit SigOuputLayout();
}

void OpParamSet::changeOutputMode(int mode)
{
    // The resolution dialog is told first, even when the mode is unchanged.
    resoDlg_->SetOutputMode(mode, true);
    if (Data().M_OutputData.OutputMode == mode)
        return;
    // The output mode changes the whole wall: an act, not a step undo
    // would take back.
    if (!zq::Sent(zq::ActOutputMode(Edits(), tr("Output Mode"), mode))) {
        // A change that did not go out re-checks the mode button from the record.
        On_SigUIRefreshOutputReso();
        return;
    }
    if (GetCore().IsOffline())
        return; // held in the offline record: no processor to wait for
    // Only the awaited output mode is armed, so a work-mode report cannot end this progress.
    awaitedOutputMode_ = mode;
    awaitedWorkMode_ = -1;
    progress_->SetTimeoutMessage(tr("Switch Output Mode Timeout"));
    progress_->start(tr("Switch Output Mode"));
}

void OpParamSet::changeWorkMode(int mode)
{
    // The same act as on the system page: undo never changes the mode.
    switch (zq::SwitchWorkingMode(Edits(), mode)) {
    case zq::ModeSwitch::Unchanged:
        return;
    case zq::ModeSwitch::NotSent:
        // The full refresh re-checks the work-mode button that the exclusive group had already
        // moved.
        On_SigUIRefreshAllCfg();
        return;
    case zq::ModeSwitch::Sent:
        break;
    }
    if (GetCore().IsOffline())
        return; // held in the offline record: no processor to wait for
    // Mirrors changeOutputMode(), arming only the awaited work mode.
    awaitedWorkMode_ = mode;
    awaitedOutputMode_ = -1;
    progress_->SetTimeoutMessage(tr("Switch Work Mode Timeout"));
    progress_->start(tr("Switch Work Mode..."));
}

// Finds the clicked button's entry by name. A value already in the record sends nothing. A refused
// change re-checks the pair from the record, undoing the group's own check.
void OpParamSet::hdmiClicked(QPushButton *b)
{
    for (const HdmiChoice &c : kHdmiChoices) {
        if (b->objectName() != QLatin1String(c.name))
            continue;
        HdmiCfgRecord after = Data().M_OutputData.HdmiCfg;
        if (HdmiValue(after, c.field) == c.value)
            return;
        SetHdmiValue(after, c.field, c.value);
        if (!zq::ChangeHdmi(Edits(), tr("HDMI Settings"), after))
            refreshHdmiButtons();
        return;
    }
}

void OpParamSet::showResolution()
{
    params_->hide();
    resoDlg_->show();
    resoDlg_->On_SigUIRefreshOutputReso();
}

void OpParamSet::showParameters()
{
    resoDlg_->hide();
    params_->show();
}

void OpParamSet::On_SigUIRefreshOutputReso()
{
    const MachineData &d = Data();
    // Any mode other than OUTPUTMODE_TWO is treated as OUTPUTMODE_FOUR, both for the checked
    // button and for the record mapping.
    const int mode = d.M_OutputData.OutputMode == OUTPUTMODE_TWO ? OUTPUTMODE_TWO : OUTPUTMODE_FOUR;
    Control<QPushButton>(mode == OUTPUTMODE_TWO ? "HDMIMODEBTN" : "DVIMODEBTN")->setChecked(true);
    resoDlg_->SetOutputMode(mode, false);
    // The selected output stays selected while the group still has it.
    if (OutputRecordFor(canvasOutput_, d.SystemWork, mode) < 0)
        canvasOutput_ = 0;
    current_ = OutputRecordFor(canvasOutput_, d.SystemWork, mode);
    // The processor answers an output mode change with its resolution report.
    if (progress_->IsRunning() && awaitedOutputMode_ == mode) {
        awaitedOutputMode_ = -1;
        progress_->Finish();
    }
    refreshFields();
    // Tells listeners, such as the layout page, the mode it now shows.
    emit SigOuputMode(OutputMode_Enum(mode));
}

void OpParamSet::On_SigUIRefreshAllCfg()
{
    const MachineData &d = Data();
    // And a working mode change with its all-configuration report.
    if (progress_->IsRunning() && awaitedWorkMode_ == d.SystemWork) {
        awaitedWorkMode_ = -1;
        progress_->Finish();
    }
    const char *work = d.SystemWork == WORKMODE_SWITCH   ? "pushButton_15"
                       : d.SystemWork == WORKMODE_BACKUP ? "pushButton_16"
                                                         : "pushButton_14";
    Control<QPushButton>(work)->setChecked(true);
    // Switch working mode disables the arrange buttons and both field groups; the other modes
    // enable them.
    const bool free = d.SystemWork != WORKMODE_SWITCH;
    for (const char *name : {"pushButton_7", "pushButton_8", "pushButton_9"})
        Control<QPushButton>(name)->setEnabled(free);
    mosaicGroup_->setEnabled(free);
    windowGroup_->setEnabled(free);
    applyVariantLabels();
    refreshHdmiButtons();
    // Ends with the output refresh, which also re-selects the record, refreshes the fields and
    // emits the mode.
    On_SigUIRefreshOutputReso();
}

void OpParamSet::On_SigUIRefreshOutputWindow(int idx)
{
    // Only a change to the selected record touches the fields.
    if (idx == current_)
        refreshFields();
}

void OpParamSet::On_SigUIRefreshOutputHdmiSetting(int)
{
    refreshHdmiButtons();
}

void OpParamSet::On_SigUIRefreshHDRStatus(int Status)
{
    // Bit 0 of the status picks the HDR ON or OFF button. This only shows the state and does not
    // change the record.
    Control<QPushButton>((Status & 1) ? "pushButton_13" : "pushButton_12")->setChecked(true);
}

void OpParamSet::On_SigUIRefreshMachineVer(VerInfo_Enum VerType)
{
    // A VERINFO_0 report leads to BoardFlag being read again for the variant labels.
    if (VerType == VERINFO_0)
        applyVariantLabels();
}

void OpParamSet::On_SigUIRefreshOutputCfg()
{
    refreshFields();
    refreshHdmiButtons();
}

void OpParamSet::On_SigUIRefreshRequstCmdEnd()
{
    // The end of a read-back ends any running progress, whatever mode was awaited.
    progress_->Finish();
}

/*
 * Lets the operator choose the output resolution from a grid of buttons, or enter a custom timing.
 * The buttons' labels and ids come from the current output mode's table. The constructor builds
 * the button grid and the custom group, which has three simple fields and six more in a checkable
 * advanced box, and wires every button and field. SetOutputMode relabels the buttons and picks
 * which one is checked. A preset click sends its edit through ChangeResolutionPreset and the Set
 * button through ChangeCustomResolution, both on the shared edit path. The processor's answer
 * arrives as OutputResolutionChanged, and On_SigUIRefreshOutputReso then rewrites the fields and
 * the check from the machine data.
 */
#include "OutputResoDlg.h"

#include "OutputEdits.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace zq::layout;

namespace {
// fields_ is indexed in TimingField order: the first kSimpleFields go into the custom group, the
// remaining six into the advanced box.
constexpr int kFieldCount = 9;
// Upper bound of every integer field's validator.
constexpr int kFieldMax = 99999;
constexpr int kSimpleFields = 3; // Hact, Vact, FPS; the rest are advanced
constexpr int kCloseSize = 32;
} // namespace

OutputResoDlg::OutputResoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent), group_(new QButtonGroup(this)), title_(new QLabel(this)),
      closeButton_(new QPushButton(this)), customGroup_(new QGroupBox(this)),
      advanceGroup_(new QGroupBox(customGroup_)), setButton_(new QPushButton(customGroup_))
{
    setObjectName(QStringLiteral("OutputResoDlg"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 2, 6, 6);
    outer->setSpacing(6);

    // A bar with only the close button; the dialog sits in the panel and is not moved.
    auto *bar = new QHBoxLayout;
    title_->setObjectName(QStringLiteral("ResoTitle"));
    closeButton_->setObjectName(QStringLiteral("pushButton_4"));
    closeButton_->setFixedSize(kCloseSize, kCloseSize);
    closeButton_->setText(QStringLiteral("\u00D7"));
    bar->addWidget(title_);
    bar->addStretch(1);
    bar->addWidget(closeButton_);
    outer->addLayout(bar);

    auto *body = new QHBoxLayout;
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    group_->setExclusive(true);
    // Each button's object name and group id is its index, which OnClickedResoBtn turns back into
    // a resolution id.
    for (int i = 0; i < kButtonCount; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::number(i));
        b->setCheckable(true);
        b->setFixedHeight(kButtonHeight);
        b->setProperty("role", QStringLiteral("page"));
        group_->addButton(b, i);
        // Buttons fill column by column: with kRows 6, button 7 sits at row 1, column 1, and the
        // 18 buttons make three columns.
        grid->addWidget(b, i % kRows, i / kRows);
        connect(b, &QPushButton::clicked, this, &OutputResoDlg::OnClickedResoBtn);
        buttons_.append(b);
    }
    body->addLayout(grid, 3);

    customGroup_->setObjectName(QStringLiteral("CustomGroup"));
    auto *custom = new QGridLayout(customGroup_);
    advanceGroup_->setObjectName(QStringLiteral("AdvanceGroup"));
    advanceGroup_->setCheckable(true);
    // An unchecked checkable group box disables its children, so by default the six advanced
    // fields are greyed out and readFields reports advanced false.
    advanceGroup_->setChecked(false);
    auto *advanced = new QGridLayout(advanceGroup_);
    for (int f = 0; f < kFieldCount; ++f) {
        auto *label = new QLabel;
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ResoField%1").arg(f));
        if (TimingField(f) == TimingField::Fps) {
            // FPS accepts up to three decimals in the entry locale; every other field takes whole
            // numbers from 0 to kFieldMax.
            auto *v = new QDoubleValidator(0.0, 999.0, 3, edit);
            v->setNotation(QDoubleValidator::StandardNotation);
            v->setLocale(EntryLocale());
            edit->setValidator(v);
        } else {
            auto *v = new QIntValidator(0, kFieldMax, edit);
            v->setLocale(EntryLocale());
            edit->setValidator(v);
        }
        // Each field's correction runs when it loses focus or Return is pressed; f is captured by
        // value so each lambda corrects its own field.
        connect(edit, &QLineEdit::editingFinished, this, [this, f] { fieldLeft(TimingField(f)); });
        fieldLabels_.append(label);
        fields_.append(edit);
        if (f < kSimpleFields) {
            custom->addWidget(label, f, 0);
            custom->addWidget(edit, f, 1);
        } else {
            const int k = f - kSimpleFields;
            // Two advanced fields per row: field 3 (k 0) at row 0, columns 0–1; field 4 at row 0,
            // columns 2–3; field 5 at row 1, columns 0–1.
            advanced->addWidget(label, k / 2, (k % 2) * 2);
            advanced->addWidget(edit, k / 2, (k % 2) * 2 + 1);
        }
    }
    setButton_->setObjectName(QStringLiteral("pushButton"));
    custom->addWidget(setButton_, kSimpleFields, 1);
    // The advanced box takes column 2 across the rows of the three simple fields and the Set
    // button.
    custom->addWidget(advanceGroup_, 0, 2, kSimpleFields + 1, 1);
    // The custom group stays hidden until the custom resolution button is clicked.
    customGroup_->hide();
    body->addWidget(customGroup_, 2);
    outer->addLayout(body);
    outer->addStretch(1);

    connect(setButton_, &QPushButton::clicked, this, &OutputResoDlg::on_pushButton_clicked);
    connect(closeButton_, &QPushButton::clicked, this, &OutputResoDlg::on_pushButton_4_clicked);
    connect(&Events(), &zq::RecordEvents::OutputResolutionChanged, this,
            &OutputResoDlg::On_SigUIRefreshOutputReso);
    // Needs the labels made above, and it already applies mode_ 0 through SetOutputMode.
    Retranslate();
    SetOutputMode(0, false);
}

QLineEdit *OutputResoDlg::Field(TimingField f) const
{
    // value() gives null for an index outside fields_.
    return fields_.value(int(f));
}

void OutputResoDlg::Retranslate()
{
    title_->setText(tr("Output Resolution"));
    customGroup_->setTitle(tr("自定义分辨率"));
    advanceGroup_->setTitle(tr("Advance"));
    setButton_->setText(tr("Set"));
    // QT_TR_NOOP only marks the names for extraction; the loop below translates them with tr.
    const char *names[kFieldCount] = {QT_TR_NOOP("Hact"),   QT_TR_NOOP("Vact"),  QT_TR_NOOP("FPS"),
                                      QT_TR_NOOP("H tot"),  QT_TR_NOOP("V tot"), QT_TR_NOOP("H Sync"),
                                      QT_TR_NOOP("V Sync"), QT_TR_NOOP("Hbp"),   QT_TR_NOOP("Vbp")};
    for (int f = 0; f < kFieldCount; ++f)
        fieldLabels_[f]->setText(tr(names[f]));
    // Rebuilds the button texts and keeps the check on the stored resolution.
    SetOutputMode(mode_, false);
}

void OutputResoDlg::SetOutputMode(int mode, bool resetSelection)
{
    // Any mode other than OUTPUTMODE_TWO is treated as OUTPUTMODE_FOUR, so mode_ always names one
    // of those two tables.
    mode_ = mode == OUTPUTMODE_TWO ? OUTPUTMODE_TWO : OUTPUTMODE_FOUR;
    for (int i = 0; i < kButtonCount; ++i) {
        const int id = ResolutionIdOfButton(mode_, i);
        // A button with no resolution id in this mode is hidden and left blank.
        buttons_[i]->setVisible(id >= 0);
        buttons_[i]->setText(id >= 0 ? ResolutionName(id) : QString());
    }
    if (resetSelection) {
        // The result indexes buttons_ directly, so DefaultResolutionButton must return 0 to 17.
        buttons_[DefaultResolutionButton(mode_)]->setChecked(true);
        customGroup_->hide();
    } else {
        checkButtonOf(Data().M_OutputData.ResoCfg.ResoId);
    }
}

void OutputResoDlg::checkButtonOf(int id)
{
    const int b = ButtonOfResolutionId(mode_, id);
    if (b < 0) {
        // No button of this mode shows it: none is checked.
        group_->setExclusive(false);
        for (QPushButton *button : buttons_)
            button->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    buttons_[b]->setChecked(true);
}

void OutputResoDlg::OnClickedResoBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    // The object name is the button index set in the constructor.
    const int id = ResolutionIdOfButton(mode_, b->objectName().toInt());
    if (id < 0)
        return;
    if (id == zq::kCustomResolutionId) {
        // On_SigUIRefreshOutputReso runs while the custom group is still hidden. It refills the
        // fields from the stored timing and checks the stored id's button, so the next lines check
        // the custom button again and open the panel; nothing is sent until Set.
        writeFields(readFields());
        On_SigUIRefreshOutputReso();
        b->setChecked(true);
        customGroup_->show();
        return;
    }
    customGroup_->hide();
    // Nothing is sent while the dialog's mode differs from the processor's; the check goes back to
    // the stored resolution.
    if (Data().M_OutputData.OutputMode != mode_) {
        // The buttons show another output mode's table than the processor
        // is in: its ids mean other resolutions there.
        checkButtonOf(Data().M_OutputData.ResoCfg.ResoId);
        return;
    }
    // If the edit is refused the check returns to the stored resolution; otherwise it stays on the
    // clicked button until the report arrives.
    if (!zq::ChangeResolutionPreset(Edits(), tr("Output Resolution"), id))
        checkButtonOf(Data().M_OutputData.ResoCfg.ResoId);
}

void OutputResoDlg::On_SigUIRefreshOutputReso()
{
    const ResolutionCfg &r = Data().M_OutputData.ResoCfg;
    CustomTiming t;
    t.hact = r.HAct;
    t.vact = r.VAct;
    // The record keeps frames per second in hundredths, so 5994 shows as 59.94.
    t.fps = r.Fps / 100.0;
    t.htot = r.HTotal;
    t.vtot = r.VTotal;
    t.hsync = r.HSync;
    t.vsync = r.VSync;
    t.hbp = r.HBp;
    t.vbp = r.VBp;
    t.advanced = advanceGroup_->isChecked();
    writeFields(t);
    // While the custom panel is open on a preset, the check stays on the custom button; otherwise
    // it follows the stored id.
    if (!customGroup_->isVisible() || r.ResoId == zq::kCustomResolutionId)
        checkButtonOf(r.ResoId);
}

CustomTiming OutputResoDlg::readFields() const
{
    CustomTiming t;
    t.hact = ParseInteger(fields_[int(TimingField::Hact)]->text());
    t.vact = ParseInteger(fields_[int(TimingField::Vact)]->text());
    t.fps = ParseDecimal(fields_[int(TimingField::Fps)]->text());
    t.htot = ParseInteger(fields_[int(TimingField::HTotal)]->text());
    t.vtot = ParseInteger(fields_[int(TimingField::VTotal)]->text());
    t.hsync = ParseInteger(fields_[int(TimingField::HSync)]->text());
    t.vsync = ParseInteger(fields_[int(TimingField::VSync)]->text());
    t.hbp = ParseInteger(fields_[int(TimingField::Hbp)]->text());
    t.vbp = ParseInteger(fields_[int(TimingField::Vbp)]->text());
    t.advanced = advanceGroup_->isChecked();
    return t;
}

void OutputResoDlg::writeFields(const CustomTiming &t)
{
    fields_[int(TimingField::Hact)]->setText(QString::number(t.hact));
    fields_[int(TimingField::Vact)]->setText(QString::number(t.vact));
    // FPS is written in the entry locale with up to six significant digits, so the field's
    // validator, which uses the same locale, accepts it back.
    fields_[int(TimingField::Fps)]->setText(EntryLocale().toString(t.fps, 'g', 6));
    fields_[int(TimingField::HTotal)]->setText(QString::number(t.htot));
    fields_[int(TimingField::VTotal)]->setText(QString::number(t.vtot));
    fields_[int(TimingField::HSync)]->setText(QString::number(t.hsync));
    fields_[int(TimingField::VSync)]->setText(QString::number(t.vsync));
    fields_[int(TimingField::Hbp)]->setText(QString::number(t.hbp));
    fields_[int(TimingField::Vbp)]->setText(QString::number(t.vbp));
}

void OutputResoDlg::fieldLeft(TimingField field)
{
    // The corrected timing, computed from the field just left and the mode, replaces every field.
    writeFields(CorrectTiming(readFields(), field, mode_));
}

void OutputResoDlg::on_pushButton_clicked()
{
    // A Set click does nothing while the dialog shows another output mode's table than the
    // processor's.
    if (Data().M_OutputData.OutputMode != mode_)
        return;
    // Every field is corrected as when it is left: one the operator emptied
    // never finished editing, and would otherwise be sent as 0.
    const CustomTiming t = CorrectAllTiming(readFields(), mode_);
    writeFields(t);
    // Starts from the stored record, so in simple mode the six advanced values keep what the
    // processor last reported.
    ResolutionCfg after = Data().M_OutputData.ResoCfg;
    after.HAct = quint16(t.hact);
    after.VAct = quint16(t.vact);
    after.Fps = FpsToRecord(t.fps);
    if (t.advanced) {
        after.HTotal = quint16(t.htot);
        after.HSync = quint16(t.hsync);
        after.HBp = quint16(t.hbp);
        after.VTotal = quint16(t.vtot);
        after.VSync = quint16(t.vsync);
        after.VBp = quint16(t.vbp);
    }
    // The custom id marks the record as a custom timing, and the flag tells the edit whether the
    // advanced values were set.
    after.ResoId = zq::kCustomResolutionId;
    const zq::ResolutionFlag flag = t.advanced ? zq::ResolutionFlag::Advanced : zq::ResolutionFlag::Simple;
    zq::ChangeCustomResolution(Edits(), tr("Custom Resolution"), after, flag);
}

void OutputResoDlg::on_pushButton_4_clicked()
{
    // Hides the dialog itself; DlgClose lets the owning panel show its parameters again.
    hide();
    emit DlgClose();
}

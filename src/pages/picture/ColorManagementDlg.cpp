/*
 * Builds the colour management panel: five exclusive scene buttons above a gamma slider, all
 * inside one group box. A scene click turns the button's index into a gamma mode and records it
 * through the edit path. Moving the slider records a gamma value the same way. When either change
 * is not sent, On_SigUIRefreshAllCfg redraws the checked scene and the slider from the machine
 * data; it also runs whenever all settings change. The gamma slider is enabled only while scene 0
 * is selected.
 */
#include "ColorManagementDlg.h"

#include "Core.h"
#include "EditPath.h"
#include "NeoSliderComb.h"
#include "PictureEdits.h"
#include "PictureRules.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace zq;

ColorManagementDlg::ColorManagementDlg(Core &core, EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("ColorManagementDlg"));
    setFixedSize(550, 530);
    auto *outer = new QVBoxLayout(this);
    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("ColorManagementGroup"));
    outer->addWidget(group_);
    auto *column = new QVBoxLayout(group_);
    column->setContentsMargins(30, 30, 30, 20);
    column->setSpacing(10);
    scenes_ = new QButtonGroup(this);
    scenes_->setExclusive(true);
    for (int i = 0; i < kSceneCount; ++i) {
        auto *b = new QPushButton(group_);
        // The object name holds the scene index, and OnClickedColorScenesBtn reads it back with
        // toInt to learn which scene was pressed.
        b->setObjectName(QString::number(i));
        b->setCheckable(true);
        b->setFixedHeight(36);
        scenes_->addButton(b, i);
        buttons_[i] = b;
        column->addWidget(b);
        connect(b, &QPushButton::clicked, this, &ColorManagementDlg::OnClickedColorScenesBtn);
    }
    column->addSpacing(20);
    gamma_ = new NeoSliderComb(group_);
    gamma_->setObjectName(QStringLiteral("Gamma"));
    gamma_->SetFactor(10.0f);
    gamma_->SetRange(0, 50);
    gamma_->SetLabelSize(100, 28);
    gamma_->SetSliderSize(240, NeoSliderComb::kRowHeight);
    gamma_->SetValue(50);
    column->addWidget(gamma_);
    column->addStretch(1);
    // Scene 0 stays checked until On_SigUIRefreshAllCfg shows the recorded mode.
    buttons_[0]->setChecked(true);
    connect(gamma_, &NeoSliderComb::SliderValueChange, this, &ColorManagementDlg::SetSliderValueChange);
    // One drag is one step; the next drag starts another.
    connect(gamma_->Slider(), &QSlider::sliderReleased, &Edits(), &EditPath::EndGesture);
    // Any change to the whole record redraws the panel from the machine data.
    connect(&Events(), &zq::RecordEvents::AllSettingsChanged, this,
            &ColorManagementDlg::On_SigUIRefreshAllCfg);
    Retranslate();
}

void ColorManagementDlg::Retranslate()
{
    // Every visible text is set here and not in the constructor, which calls this once at its end.
    group_->setTitle(tr("Color Management"));
    for (int i = 0; i < kSceneCount; ++i)
        buttons_[i]->setText(SceneText(i));
    gamma_->SetLabelText(tr("Gamma"));
    gamma_->SetSpecialText(tr("OFF"));
}

QPushButton *ColorManagementDlg::SceneButton(int i) const
{
    return i >= 0 && i < kSceneCount ? buttons_[i] : nullptr;
}

void ColorManagementDlg::OnClickedColorScenesBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    // Button "3" gives n = 3. A negative mode from GammaModeOfScene drops the click without making
    // an edit.
    const int n = b->objectName().toInt();
    const int mode = GammaModeOfScene(n);
    if (mode < 0)
        return;
    // The gamma value can be changed only under scene 0.
    gamma_->SetComboEnabled(n == 0);
    if (!ChangeGammaMode(Edits(), tr("Color scene"), mode))
        On_SigUIRefreshAllCfg();
}

void ColorManagementDlg::SetSliderValueChange(float Value)
{
    // Not sent: the slider shows what the processor has.
    if (!ChangeGammaValue(Edits(), tr("Gamma"), GammaValueOf(Value)))
        On_SigUIRefreshAllCfg();
}

void ColorManagementDlg::On_SigUIRefreshAllCfg()
{
    const MachineData &d = Data();
    // buttons_ is indexed directly with the result, so SceneOfGammaMode has to return a value from
    // 0 to kSceneCount - 1.
    const int scene = SceneOfGammaMode(d.GammaMode);
    buttons_[scene]->setChecked(true);
    gamma_->SetComboEnabled(scene == 0);
    gamma_->SetValue(d.GammaValue);
}

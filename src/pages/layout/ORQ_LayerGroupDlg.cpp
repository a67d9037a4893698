#include "ORQ_LayerGroupDlg.h"
#include "ui_ORQ_LayerGroupDlg.h"

#include "Core.h"
#include "LayerEdits.h"
#include "LayerRules.h"
#include "PanelTitleBar.h"
#include "TitleBar.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kButtonHeight = 32;
} // namespace

ORQ_LayerGroupDlg::ORQ_LayerGroupDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::ORQ_LayerGroupDlg), titleBar_(nullptr)
{
    ui->setupUi(this);
    titleBar_ = AddPanelTitleBar(this);

    QGroupBox *const boxes[kGroupCount] = {ui->LayerGroup1, ui->LayerGroup2, ui->LayerGroup3,
                                           ui->LayerGroup4};
    QHBoxLayout *const rows[kGroupCount] = {ui->groupLayout_1, ui->groupLayout_2, ui->groupLayout_3,
                                            ui->groupLayout_4};
    for (int g = 0; g < kGroupCount; ++g) {
        for (int k = 0; k < kLayers; ++k) {
            auto *b = new QPushButton(QString::number(k + 1), boxes[g]);
            b->setObjectName(QString::number(4 * g + k));
            b->setCheckable(true);
            b->setMinimumHeight(kButtonHeight);
            b->setMaximumHeight(kButtonHeight);
            rows[g]->addWidget(b);
            layerButtons_[g][k] = b;
            connect(b, &QPushButton::clicked, this, &ORQ_LayerGroupDlg::OnClickedLayerBtn);
        }
        for (int f = 0; f < 2; ++f) {
            auto *b = new QPushButton(boxes[g]);
            b->setObjectName(QString::number(4 * g + f));
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setMinimumHeight(kButtonHeight);
            b->setMaximumHeight(kButtonHeight);
            rows[g]->addWidget(b);
            fadeButtons_[g][f] = b;
            connect(b, &QPushButton::clicked, this, &ORQ_LayerGroupDlg::OnClickedLayerFadeBtn);
        }
    }
    Retranslate();
}

ORQ_LayerGroupDlg::~ORQ_LayerGroupDlg()
{
    delete ui;
}

void ORQ_LayerGroupDlg::OnClickedLayerBtn()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // A group's choice of layers lives only here; its undo step sends nothing.
    QPointer<QPushButton> target(button);
    zq::RecordLayerGroupChoice(Edits(), tr("Layer Group"), button->isChecked(), [target](bool checked) {
        if (target)
            target->setChecked(checked);
    });
}

void ORQ_LayerGroupDlg::OnClickedLayerFadeBtn()
{
    MachineData &data = Data();
    if (data.SystemWork != WORKMODE_MOSAIC || !sender())
        return;
    const int n = sender()->objectName().toInt();
    const int g = n / 4;
    const bool fadeIn = n % 4 == 0;
    if (g < 0 || g >= kGroupCount)
        return;
    unsigned chosen = 0;
    for (int k = 0; k < kLayers; ++k) {
        if (layerButtons_[g][k]->isChecked())
            chosen |= 1u << k;
    }
    const zq::SendResult result =
        zq::ActGroupFade(Edits(), fadeIn ? tr("Fade In") : tr("Fade Out"), chosen, fadeIn,
                         [this, fadeIn, g] { sentFade_[g] = fadeIn ? 0 : 1; });
    if (!zq::Sent(result)) {
        // The pair shows the fade that went out last, not the one that did not.
        for (int f = 0; f < 2; ++f) {
            QPushButton *b = fadeButtons_[g][f];
            b->setAutoExclusive(false);
            b->setChecked(f == sentFade_[g]);
            b->setAutoExclusive(true);
        }
    }
}

void ORQ_LayerGroupDlg::SetGroupTitles()
{
    QGroupBox *const boxes[kGroupCount] = {ui->LayerGroup1, ui->LayerGroup2, ui->LayerGroup3,
                                           ui->LayerGroup4};
    for (int g = 0; g < kGroupCount; ++g) {
        boxes[g]->setTitle(tr("Group") + QString::number(g + 1));
        fadeButtons_[g][0]->setText(tr("Fade In"));
        fadeButtons_[g][1]->setText(tr("Fade Out"));
    }
}

void ORQ_LayerGroupDlg::Retranslate()
{
    ui->retranslateUi(this);
    SetGroupTitles();
}

void ORQ_LayerGroupDlg::closeEvent(QCloseEvent *event)
{
    zq::PageBase::closeEvent(event);
    // Gone before the panel's own controls come back, so that the two never
    // claim the panel's width together.
    hide();
    emit DlgClose();
}

void ORQ_LayerGroupDlg::resizeEvent(QResizeEvent *event)
{
    if (titleBar_)
        titleBar_->setGeometry(0, 0, width(), TitleBar::kBarHeight);
    zq::PageBase::resizeEvent(event);
}

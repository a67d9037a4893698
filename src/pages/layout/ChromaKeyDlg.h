#pragma once

// The colour keyer of one layer: a colour range (minimum and maximum of red,
// green and blue) with an on/off switch, set with six sliders or one of
// fourteen ready-made ranges. Shown by the layer panel in its own place.

#include "PageBase.h"

#include <QVector>

class NeoSliderComb;
class QAbstractButton;
class QButtonGroup;
class TitleBar;
struct ChromaCfg;

namespace Ui {
class ChromaKeyDlg;
}

class ChromaKeyDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kSliderCount = 6;

    ChromaKeyDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~ChromaKeyDlg() override;

    void SetLayerIndex(int idx);
    int LayerIndex() const { return layer_; }

    NeoSliderComb *Slider(int k) const { return sliders_.value(k); }
    QAbstractButton *QuickSetButton(int row) const;
    QAbstractButton *OnOffButton() const;

signals:
    void DlgClose();
    void SigChromakeyOnOff(bool bOnOff);

public slots:
    void On_SigUIRefreshLayerChromaKey(int idx);
    void SetSliderValueChange(float Value);
    void on_pushButton_clicked(bool checked);
    void OnClicked_QuickSetBtn();

protected:
    void Retranslate() override;
    void RefreshAll() override { Refresh(); }
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refresh();

    Ui::ChromaKeyDlg *ui;
    TitleBar *titleBar_;
    QButtonGroup *quickSets_;
    QVector<NeoSliderComb *> sliders_;
    int layer_ = 0;
};

#pragma once

// The crop dialog of one channel of a port (and one half of a two-half
// port): six fields, an on/off button and a preview rectangle to drag.

#include "InputRules.h"
#include "PageBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ResizeShowComponent;
class TitleBar;

class ImageCrop : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kFieldCount = 6;

    ImageCrop(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    void SetPort(int port);
    void SetArea(int area);
    void SetChannel(int channel);
    int Port() const { return port_; }
    int Area() const { return area_; }
    int Channel() const { return channel_; }
    // Fields (and, with preview, the preview rectangle) from the record.
    void Refresh(bool preview);

    QLineEdit *Field(int i) const;
    QPushButton *OnOffButton() const { return onOff_; }
    ResizeShowComponent *Preview() const { return preview_; }

signals:
    void DlgClose();

public slots:
    void on_pushButton_3_clicked();
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_lineEdit_3_editingFinished();
    void on_lineEdit_4_editingFinished();
    void on_lineEdit_5_editingFinished();
    void on_lineEdit_6_editingFinished();
    void on_CropOnoffBtn_clicked(bool checked);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void On_SigRealSize(QRect RealRc, bool bSendCMD);

protected:
    void Retranslate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void editField(zq::CropField field, int fieldIndex);
    // Writes and sends `after` as one step; with `always`, a box equal to the
    // record's is sent again (not a step).
    void applyBox(const zq::CropBox &after, const QString &text, bool always = false);
    void updateTitle();
    void showFields(const zq::CropBox &box);
    zq::CropBox current() const;

    TitleBar *title_;
    QLabel *labels_[kFieldCount] = {};
    QLineEdit *fields_[kFieldCount] = {};
    QPushButton *onOff_;
    QLabel *onOffLabel_;
    QWidget *previewArea_;
    ResizeShowComponent *preview_;
    QPushButton *reset_;
    QPushButton *match_;
    QPushButton *exit_;
    int port_ = 0;
    int area_ = 0;
    int channel_ = 0;
};

#pragma once

// The picture of one video player, scaled to fit and centred on black.

#include <QImage>
#include <QWidget>

namespace zq {

class VideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VideoWidget(QWidget *parent = nullptr);

    void SetFrame(const QImage &frame);
    void Clear();
    QImage Frame() const { return frame_; }

    // Where a picture of `picture` size goes in `area`: as large as fits,
    // aspect kept, centred.
    static QRect FitRect(const QSize &picture, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage frame_;
};

} // namespace zq

#pragma once

// The hand-over of decoded pictures from GStreamer's streaming thread to the
// GUI thread: one slot that holds only the newest picture, and one flag that
// says a notification is on its way. While the GUI thread is busy, newer
// pictures replace older ones in the slot instead of piling up as queued
// events; when it gets to them it takes the newest one only.

#include <QImage>

#include <mutex>

namespace zq {

class LatestFrameSlot
{
public:
    // Stores `frame` in place of any picture not taken yet. True when the
    // caller must notify the consumer (no notification is pending); false
    // when one is pending already, which will also take this picture.
    bool Put(const QImage &frame)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frame_ = frame;
        ++decoded_;
        if (notifyPending_)
            return false;
        notifyPending_ = true;
        return true;
    }

    // The newest picture (null when none arrived since the last take); the
    // next Put notifies again.
    QImage Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        notifyPending_ = false;
        QImage frame = frame_;
        frame_ = QImage();
        return frame;
    }

    // Every picture put since the last reset, taken or not.
    int Decoded() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return decoded_;
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frame_ = QImage();
        notifyPending_ = false;
        decoded_ = 0;
    }

private:
    mutable std::mutex mutex_;
    QImage frame_;
    bool notifyPending_ = false;
    int decoded_ = 0;
};

} // namespace zq

#pragma once

// Collects the Qt log messages written while it lives, from any thread, and
// still hands each one on to the handler that was installed before it (so the
// test log shows them as usual). One capture at a time.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class LogCapture
{
public:
    LogCapture()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Current() = this;
        Previous() = qInstallMessageHandler(&LogCapture::Handle);
    }

    ~LogCapture()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        qInstallMessageHandler(Previous());
        Current() = nullptr;
    }

    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return messages_;
    }

    // Number of messages that contain `text`.
    int count(const QString &text) const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        int n = 0;
        for (const QString &message : messages_) {
            n += message.contains(text) ? 1 : 0;
        }
        return n;
    }

    bool contains(const QString &text) const { return count(text) > 0; }

    void clear()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        messages_.clear();
    }

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    static LogCapture *&Current()
    {
        static LogCapture *current = nullptr;
        return current;
    }

    // Kept beyond the capture's life, for a message that was on its way on
    // another thread while the capture ended.
    static QtMessageHandler &Previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }

    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QtMessageHandler previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            if (LogCapture *capture = Current()) {
                capture->messages_.append(message);
            }
            previous = Previous();
        }
        if (previous) {
            previous(type, context, message);
        }
    }

    QStringList messages_;
};

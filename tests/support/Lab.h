#pragma once

// Helpers for tests that run in the "pc" host of a lab built by tools/netlab
// (see tests/lab/run-in-lab.sh): start programs in the other hosts, read the
// files they leave.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

class Lab
{
public:
    Lab() : netlab_(qEnvironmentVariable("NETLAB_TOOL")), name_(qEnvironmentVariable("NETLAB")) {}
    ~Lab()
    {
        for (auto &p : processes_) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
    }

    bool IsUp() const { return !netlab_.isEmpty() && !name_.isEmpty(); }
    QString Name() const { return name_; }

    // Starts `program` inside host `host`; it is ended when the Lab goes.
    QProcess *Start(const QString &host, const QString &program, const QStringList &args)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(netlab_,
                 QStringList{QStringLiteral("exec"), name_, host, QStringLiteral("--"), program} + args);
        p->waitForStarted();
        processes_.push_back(std::move(p));
        return processes_.back().get();
    }

    // Runs a netlab sub-command (addr, ifdown, ...) and returns its exit code.
    int Netlab(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(netlab_, QStringList{args.first(), name_} + args.mid(1));
        p.waitForFinished(30000);
        return p.exitCode();
    }

    // Output of a command run inside `host`.
    QString Capture(const QString &host, const QStringList &command)
    {
        QProcess p;
        p.start(netlab_, QStringList{QStringLiteral("exec"), name_, host, QStringLiteral("--")} + command);
        p.waitForFinished(30000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    // Waits until a UDP socket in `host` is bound to `port` (a program
    // started there is ready for datagrams); false at the deadline. A fixed
    // pause is not enough: under the sanitizers a program takes seconds to
    // come up.
    bool WaitForUdpPort(const QString &host, quint16 port, int timeoutMs = 30000)
    {
        const QStringList ss{QStringLiteral("ss"), QStringLiteral("-Hlun"), QStringLiteral("sport"),
                             QStringLiteral("="), QStringLiteral(":%1").arg(port)};
        QElapsedTimer timer;
        timer.start();
        while (Capture(host, ss).trimmed().isEmpty()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    QString netlab_;
    QString name_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// Path of a program built beside the tests (passed in by CMake).
inline QString BuiltProgram(const char *envName)
{
    return qEnvironmentVariable(envName);
}

inline QStringList ReadLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

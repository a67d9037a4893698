#include "ApiToken.h"

#include "ApiProtocol.h"
#include "ProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zq::api {

namespace {

constexpr int kTokenRandomBytes = 32;

#ifndef Q_OS_WIN
QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

// Opens `path` for reading once it is known to be a private regular file of
// the user's: `file` is then open on it. The checks are made on the file
// opened, not on its name, so that it cannot be swapped in between.
bool OpenPrivateFile(const QString &path, QFile *file, QString *error)
{
#ifndef Q_OS_WIN
    // Non-blocking: opening a pipe with no writer would wait for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, SystemError());
        return false;
    }
    struct stat st = {};
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("cannot read %1: %2").arg(path, SystemError());
    else if (!S_ISREG(st.st_mode))
        problem = QStringLiteral("%1 is not a regular file").arg(path);
    else if (st.st_uid != ::geteuid())
        problem = QStringLiteral("%1 belongs to another user").arg(path);
    else if (st.st_mode & (S_IRWXG | S_IRWXO))
        problem =
            QStringLiteral("%1 may be read by others than its owner, or written (chmod 600 %1)").arg(path);
    else if (st.st_size > kMaxTokenFileBytes)
        problem = QStringLiteral("%1 is too big for a token file").arg(path);
    if (!problem.isEmpty()) {
        ::close(fd);
        *error = problem;
        return false;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QStringLiteral("cannot read %1: %2").arg(path, file->errorString());
        return false;
    }
    return true;
#else
    // The user's profile keeps its files to the user; what is checked here is
    // that the name is a plain file of a token's size.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.isSymLink())) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    if (info.size() > kMaxTokenFileBytes) {
        *error = QStringLiteral("%1 is too big for a token file").arg(path);
        return false;
    }
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file->errorString());
        return false;
    }
    return true;
#endif
}

} // namespace

QString UserTokenPath()
{
    return QDir(ConfigDirectory()).filePath(QLatin1String(kUserTokenFileName));
}

bool TokenLongEnough(const QString &token, QString *error)
{
    if (token.size() >= kMinTokenLength)
        return true;
    *error = QStringLiteral("a token has at least %1 characters").arg(kMinTokenLength);
    return false;
}

bool ReadTokenFile(const QString &path, QString *token, QString *error)
{
    QFile f;
    if (!OpenPrivateFile(path, &f, error))
        return false;
    const QByteArray bytes = f.read(kMaxTokenFileBytes + 1);
    if (bytes.size() > kMaxTokenFileBytes) {
        *error = QStringLiteral("%1 is too big for a token file").arg(path);
        return false;
    }
    const QString text = QString::fromUtf8(bytes).trimmed();
    if (text.isEmpty()) {
        *error = QStringLiteral("%1 holds no token").arg(path);
        return false;
    }
    QString tooShort;
    if (!TokenLongEnough(text, &tooShort)) {
        *error = QStringLiteral("%1: %2").arg(path, tooShort);
        return false;
    }
    *token = text;
    return true;
}

QString NewToken()
{
    QByteArray bytes(kTokenRandomBytes, Qt::Uninitialized);
    QRandomGenerator *g = QRandomGenerator::system();
    for (char &b : bytes)
        b = char(g->bounded(256));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool CreateTokenFile(const QString &path, QString *token, QString *error)
{
    const QString fresh = NewToken();
    const QByteArray text = fresh.toLatin1() + '\n';
#ifndef Q_OS_WIN
    // Created private: there is no moment at which others may read it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, SystemError());
        return false;
    }
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    const QString writeError = SystemError();
    ::close(fd);
    if (!written) {
        QFile::remove(path);
        *error = QStringLiteral("cannot write %1: %2").arg(path, writeError);
        return false;
    }
#else
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, f.errorString());
        return false;
    }
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (f.write(text) != text.size() || !f.flush()) {
        f.close();
        f.remove();
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
#endif
    *token = fresh;
    return true;
}

bool ReadOrCreateTokenFile(const QString &path, QString *token, QString *error)
{
    // A dangling link counts as a file: the creation then refuses to follow it.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return CreateTokenFile(path, token, error);
    return ReadTokenFile(path, token, error);
}

} // namespace zq::api

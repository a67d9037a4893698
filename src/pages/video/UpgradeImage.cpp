#include "UpgradeImage.h"

#include "Opcodes.h"

#include <QFileInfo>

#include <zlib.h>

namespace zq {

namespace {

constexpr int kTarBlock = 512;
// Far above any board firmware; keeps a gzip bomb from taking the memory.
constexpr qint64 kMaxUnpackedBytes = qint64(1) << 30;

QByteArray Command(quint8 kind, quint32 count)
{
    QByteArray c(kUpgradeCommandSize, '\0');
    c[0] = char(op::UpgradeMark[0]);
    c[1] = char(op::UpgradeMark[1]);
    c[6] = char(kind);
    for (int i = 0; i < 4; ++i)
        c[7 + i] = char((count >> (8 * i)) & 0xFF);
    return c;
}

enum class Inflated { Ok, NotGzip, Broken };

Inflated Gunzip(const QByteArray &in, QByteArray &out)
{
    if (in.size() < 18 || quint8(in[0]) != 0x1F || quint8(in[1]) != 0x8B)
        return Inflated::NotGzip;
    z_stream z{};
    // 16 + MAX_WBITS: a gzip wrapper, whose trailer (CRC and length) zlib checks.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return Inflated::Broken;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(chunk, int(sizeof chunk - z.avail_out));
        if (out.size() > kMaxUnpackedBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_BUF_ERROR; // input ran out before the stream's end
            break;
        }
    }
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? Inflated::Ok : Inflated::Broken;
}

bool ParseOctal(const char *field, int width, qint64 &value)
{
    value = 0;
    int i = 0;
    while (i < width && field[i] == ' ')
        ++i;
    bool digits = false;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + (field[i] - '0');
        digits = true;
    }
    for (; i < width; ++i) {
        if (field[i] != ' ' && field[i] != '\0')
            return false;
    }
    return digits;
}

bool HeaderChecksumRight(const char *h)
{
    qint64 stored = 0;
    if (!ParseOctal(h + 148, 8, stored))
        return false;
    qint64 sum = 0;
    for (int i = 0; i < kTarBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : quint8(h[i]);
    return sum == stored;
}

bool AllZero(const char *block)
{
    for (int i = 0; i < kTarBlock; ++i) {
        if (block[i] != '\0')
            return false;
    }
    return true;
}

ArchiveCheck CheckTar(const QByteArray &tar)
{
    if (tar.size() < kTarBlock || tar.size() % kTarBlock != 0)
        return ArchiveCheck::NotTar;
    int entries = 0;
    qint64 at = 0;
    while (at + kTarBlock <= tar.size()) {
        const char *h = tar.constData() + at;
        if (AllZero(h))
            return entries > 0 ? ArchiveCheck::Ok : ArchiveCheck::EmptyArchive;
        qint64 size = 0;
        if (!HeaderChecksumRight(h) || !ParseOctal(h + 124, 12, size))
            return ArchiveCheck::NotTar;
        ++entries;
        at += kTarBlock + (size + kTarBlock - 1) / kTarBlock * kTarBlock;
        if (at > tar.size())
            return ArchiveCheck::NotTar; // an entry's data is cut short
    }
    // No end-of-archive blocks: accepted as GNU tar does, if every entry was whole.
    return entries > 0 ? ArchiveCheck::Ok : ArchiveCheck::EmptyArchive;
}

} // namespace

QByteArray UpgradeStartCommand()
{
    return Command(op::UpgradeStart, 0);
}

QByteArray UpgradeEndCommand(quint32 bytesWritten)
{
    return Command(op::UpgradeEnd, bytesWritten);
}

bool IsUpgradeFileName(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).fileName() == QLatin1String(kUpgradeFileName);
}

ArchiveCheck CheckUpgradeArchive(const QByteArray &bytes)
{
    QByteArray tar;
    switch (Gunzip(bytes, tar)) {
    case Inflated::NotGzip:
        return ArchiveCheck::NotGzip;
    case Inflated::Broken:
        return ArchiveCheck::BrokenGzip;
    case Inflated::Ok:
        break;
    }
    return CheckTar(tar);
}

} // namespace zq

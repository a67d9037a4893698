#pragma once

// Firmware archives for the upgrade tests: real gzip-compressed tar archives
// built here, of an exact size when a test needs one.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace testarchive {

// One tar entry of `content` followed by the two end blocks.
inline QByteArray Tar(const QByteArray &content, const char *name = "venc/app.bin")
{
    QByteArray header(512, '\0');
    std::memcpy(header.data(), name, std::min<std::size_t>(std::strlen(name), 99));
    std::memcpy(header.data() + 100, "0000644", 7);
    std::memcpy(header.data() + 108, "0000000", 7);
    std::memcpy(header.data() + 116, "0000000", 7);
    std::snprintf(header.data() + 124, 12, "%011o", unsigned(content.size()));
    std::memcpy(header.data() + 136, "00000000000", 11);
    header[156] = '0';
    std::memcpy(header.data() + 257, "ustar", 6);
    std::memcpy(header.data() + 263, "00", 2);
    std::memset(header.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : header)
        sum += quint8(c);
    std::snprintf(header.data() + 148, 8, "%06o", sum);
    header[155] = ' ';
    QByteArray data = content;
    data.append(QByteArray((512 - content.size() % 512) % 512, '\0'));
    return header + data + QByteArray(1024, '\0');
}

// `raw` gzip-compressed; a header comment of `commentLength` bytes pads it.
inline QByteArray Gzip(const QByteArray &raw, int commentLength = -1)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string comment(std::size_t(commentLength < 0 ? 0 : commentLength), 'x');
    gz_header h{};
    h.os = 3;
    h.comment = reinterpret_cast<Bytef *>(comment.data());
    if (commentLength >= 0)
        deflateSetHeader(&z, &h);
    QByteArray out(int(deflateBound(&z, uLong(raw.size()))) + commentLength + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A valid archive of exactly `size` bytes (at least a few hundred).
inline QByteArray ArchiveOfSize(int size)
{
    QByteArray content;
    for (int i = 0; i < 600; ++i)
        content.append(char((i * 7919) >> 3));
    const QByteArray tar = Tar(content);
    const int bare = Gzip(tar, 0).size();
    return size < bare ? QByteArray() : Gzip(tar, size - bare);
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace testarchive

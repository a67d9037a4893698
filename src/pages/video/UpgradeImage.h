#pragma once

// The firmware upgrade of a processor's Ethernet video board as bytes: the
// start and end commands framing the archive, the pieces the archive is
// written in, and the check an archive must pass before anything is sent.

#include <QByteArray>
#include <QString>

namespace zq {

constexpr quint16 kUpgradePort = 8877;
constexpr int kUpgradeCommandSize = 15;
constexpr int kUpgradePieceSize = 2048;
// The board takes only its own archive; the name is compared case-sensitively.
inline const char kUpgradeFileName[] = "zq700_venc.tar.gz";

QByteArray UpgradeStartCommand();
// Carries the number of archive bytes that went out before it.
QByteArray UpgradeEndCommand(quint32 bytesWritten);

// True when the file name part of `path` is exactly kUpgradeFileName.
bool IsUpgradeFileName(const QString &path);

enum class ArchiveCheck {
    Ok,
    NotGzip,      // no gzip header
    BrokenGzip,   // the compressed stream is cut short or its checksum is wrong
    NotTar,       // decompressed, but not a sequence of valid tar headers
    EmptyArchive, // a valid tar that holds no file at all
};

// Checks that `bytes` are a whole gzip stream whose content is a tar archive
// with at least one entry, every header checksum right and every entry's data
// present.
ArchiveCheck CheckUpgradeArchive(const QByteArray &bytes);

} // namespace zq

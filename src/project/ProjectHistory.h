#pragma once

// Every save keeps the version it replaces. Versions live in a folder beside
// the project ("show.OPrj.history/"), one file per version named by the time
// that version was saved, so that the names sort from oldest to newest. Only
// the newest few are kept (HistoryLimit()).
//
// Every file is written whole or not at all: a version is complete before the
// project is replaced, and the project is replaced only once the new one is
// complete. When the replaced version cannot be kept (a full disk, a folder
// that cannot be written), nothing is saved, so nothing already saved is lost.

#include "MachineData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

constexpr int kDefaultHistoryLimit = 50;
// The most versions listed (the newest) and kept, whatever the settings say:
// each one listed is read and compared.
constexpr int kMaxListedVersions = 200;
constexpr char kHistorySuffix[] = ".history";
// The settings key of the number of versions kept (see ApplicationSettings()).
constexpr char kHistoryLimitKey[] = "history/versionsKept";

// The history folder of the project at `projectPath`.
QString HistoryDirectory(const QString &projectPath);

// The number of versions kept, from the application's settings (1 to
// kMaxListedVersions).
int HistoryLimit();

struct HistoryVersion {
    QString path;
    QDateTime saved; // when this version was saved (local time)
    bool readable = false;
    QString error;    // why it cannot be read, when it cannot
    int changes = -1; // values that restoring it would change in the project now; -1 when unknown
};

// A record for reading project files without a processor: every input slot
// counts as fitted, so that every crop a file carries is read and compared.
MachineData WithEveryInputSlotFitted();

// The versions kept for `projectPath`, newest first, at most
// kMaxListedVersions. Each is read over `base` (the record whose input
// hardware applies) and compared with the project as it is now on disk
// (`changes`); a version that cannot be read (a damaged file, one larger than
// kMaxXmlFileBytes, a symbolic link) is listed as such, with the reason, and
// never stops the list. A history folder that is a symbolic link is not read:
// the list is empty and `error` says why.
QVector<HistoryVersion> ListHistory(const QString &projectPath,
                                    const MachineData &base = WithEveryInputSlotFitted(),
                                    QString *error = nullptr);

// The project file's bytes for `data`.
QByteArray ProjectBytes(const MachineData &data);

enum WriteFlag {
    // `path` being a symbolic link refuses the write; without this the link's
    // target is replaced.
    WriteRefusingLinks = 1,
    // Readable and writable by the owner only (recovery files, tokens).
    WriteOwnerOnly = 2,
};

// Writes `bytes` to `path` whole or not at all. False with a reason a person
// can read ("No space left on device") otherwise. `flags`: WriteFlag values.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString *error, int flags = 0);

struct SaveOutcome {
    bool saved = false;
    bool versionKept = false; // the replaced file went into the history
    QString error;
};

// Saves `data` to `path`, first keeping the file it replaces as a version
// (unless it holds the same bytes), then leaves only the newest `keep`
// versions. A file that cannot be kept stops the save: nothing is written.
// So do a history folder or a version's name that is a symbolic link (a save
// never writes through one) and a file in the way larger than
// kMaxXmlFileBytes.
SaveOutcome SaveProjectKeepingHistory(const QString &path, const MachineData &data,
                                      int keep = HistoryLimit());

// Keeps `data` as a version of `projectPath` without touching the project (a
// restore keeps the state it replaces this way). The version's path, or empty
// with `error`.
QString KeepAsVersion(const QString &projectPath, const MachineData &data, QString *error);

// Removes the oldest versions beyond `keep`; the number removed. Nothing is
// removed through a history folder that is a symbolic link, and a version
// that is a link is left alone.
int PruneHistory(const QString &projectPath, int keep);

#pragma once

// The values a processor accepts for each field of the record that can come
// from outside the program: a project file, an API request, the command line.
// Many fields travel in a narrower width than the record holds them (the
// working mode is a 32-bit field sent as one byte), so a value that does not
// fit is refused before anything is sent; it is never cut to fit.
//
// Fields are named as a project file names them, without the index a file
// appends ("LAYERGID" for LAYERGID0 … LAYERGID2, "CROPHS" for CROPHS0 …).

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zq {

struct ValueRange {
    qint64 min = 0;
    qint64 max = 0;
    // When set, only these values within [min, max] are accepted.
    const qint64 *allowed = nullptr;
    int allowedCount = 0;

    bool Contains(qint64 value) const;
    // "0 to 255", "0, 2 or 4".
    QString Text() const;
};

// The range of `field`, or null when no such field is known. `field` may
// carry a project file's index ("LAYERGID2"); it is stripped.
const ValueRange *RangeOf(const QString &field);

// The field's name as the table knows it: `name` without its trailing index.
QString FieldOf(const QString &name);

// True when `value` is accepted for `field`. Otherwise false with `error`
// naming the field (as given, `where` first when set), the value and the
// range. A field the table does not know is refused too: an unchecked value
// must never reach a processor.
bool CheckValue(const QString &field, qint64 value, QString *error, const QString &where = QString());

// Every field of the table, in its order (for tests and documentation).
QStringList KnownFields();

} // namespace zq

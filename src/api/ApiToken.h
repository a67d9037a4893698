#pragma once

// The token of the automation API: a file of the user's own that the server
// reads its token from and a client the token it answers the challenge
// with. A file that anyone but its owner may read, one that is no regular
// file (a pipe would block the reader, a device feed it without end) or one
// that holds a guessable token is refused, with the reason.

#include <QString>

namespace zq::api {

// A token file is a line or so; anything bigger is no token file.
constexpr qint64 kMaxTokenFileBytes = 4096;
constexpr char kUserTokenFileName[] = "api-token";

// The user's own token file, in the configuration directory (ConfigDirectory()).
QString UserTokenPath();

// Reads the token of `path`: a regular file owned by the user, readable and
// writable by nobody else, holding a token of kMinTokenLength characters or more.
bool ReadTokenFile(const QString &path, QString *token, QString *error);

// Writes a fresh token into a new file at `path` that only its owner may read;
// never over a file that is there already.
bool CreateTokenFile(const QString &path, QString *token, QString *error);

// The token of `path`, created first when there is no such file.
bool ReadOrCreateTokenFile(const QString &path, QString *token, QString *error);

// Whether `token` is long enough to stand for authentication; the reason if not.
bool TokenLongEnough(const QString &token, QString *error);

// A fresh random token (43 characters, letters, digits, '-' and '_').
QString NewToken();

} // namespace zq::api

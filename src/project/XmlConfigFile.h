#pragma once

// Reader and writer of the application's XML files (project files and the
// settings file). One instance serves one user on one thread; it holds at most
// one open file, reading or writing.
//
// Writing goes through a temporary file that replaces the target only when the
// document is complete, so a crash or a full disk never leaves a half-written
// file in place of the previous one.
//
// Reading is a forward-only scan: every lookup moves on from where the previous
// one stopped. A document type declaration is refused when the file is opened,
// so entity declarations never reach the scan.

#include <QByteArray>
#include <QString>
#include <memory>

class QBuffer;
class QIODevice;
class QSaveFile;
class QXmlStreamReader;
class QXmlStreamWriter;

// No file the program reads whole is larger than this: a project with every
// name at its longest is a few hundred kilobytes. Anything larger is refused
// before it is read, so a wrong file chosen by mistake (a video, a disk image)
// costs nothing.
constexpr qint64 kMaxXmlFileBytes = 4 * 1024 * 1024;

// Reads the whole of the regular file `path` into `bytes` when it holds at
// most `limit` bytes. False with a reason a person can read otherwise; a file
// that says it is larger is refused without reading any of it.
bool ReadBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *reason);

class XmlConfigFile
{
public:
    XmlConfigFile();
    ~XmlConfigFile();
    XmlConfigFile(const XmlConfigFile &) = delete;
    XmlConfigFile &operator=(const XmlConfigFile &) = delete;

    // Closes the previous file, then opens a temporary file beside `path` and
    // attaches the writer. False (with ErrorString()) when that fails; what is
    // written afterwards is then dropped.
    bool OpenForWrite(const QString &path);
    // Attaches the writer to a device that the caller owns and has opened.
    void OpenForWrite(QIODevice *device);

    void BeginDocument(const QString &root);
    void BeginElement(const QString &name);
    void EndElement();
    // Characters that XML 1.0 cannot carry (control characters, unpaired
    // surrogates, U+FFFE, U+FFFF) are left out of `text`: written as they are,
    // they would make the rest of the file unreadable. Carriage returns are
    // written so that they read back unchanged.
    void WriteTextElement(const QString &name, const QString &text);
    // Closes every open element, ends the document and closes the file. True
    // only when the whole document reached its target.
    bool EndDocument();

    // Closes the previous file, then reads `path` (at most kMaxXmlFileBytes)
    // for the scan. False when the file cannot be read, is not a regular file,
    // is larger than that or declares a document type; every lookup then
    // fails.
    bool OpenForRead(const QString &path);
    // Same on a device that the caller owns and has opened for reading.
    bool OpenForRead(QIODevice *device);

    // Advances token by token to the next start tag named `name`; false (and
    // the scan at its end) when there is none.
    bool FindElement(const QString &name);
    // FindElement, then the element's whole text into `text`, leaving the scan
    // on its end tag. `text` is left alone when the element is missing or its
    // text is cut off by the end of the file or by malformed XML.
    bool ReadElementText(const QString &name, QString *text);
    bool ReadChildText(const QString &parent, const QString &child, QString *text);

    // Scans the rest of the document, so that damage after the last element
    // looked up is noticed too; false when there is any.
    bool ReadToEnd();

    // Ends the current read or write. A file being written replaces its target
    // here; false when that fails or when anything written was lost.
    bool Close();

    QString ErrorString() const;

private:
    bool AttachReader(QIODevice *device);
    void AttachWriter(QIODevice *device);

    std::unique_ptr<QXmlStreamReader> m_reader;
    std::unique_ptr<QXmlStreamWriter> m_writer;
    QByteArray m_readBytes;
    std::unique_ptr<QBuffer> m_readFile;
    std::unique_ptr<QSaveFile> m_writeFile;
    // The reader stands on the root's start tag, which the next lookup still
    // has to consider.
    bool m_rootPending = false;
    QString m_error;
};

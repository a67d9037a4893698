#include "XmlConfigFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool IsXmlChar(uint code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return code != 0xFFFE && code != 0xFFFF;
}

bool IsXmlSafe(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (!IsXmlChar(c.unicode()))
            return false;
    }
    return true;
}

QString XmlSafeText(const QString &text)
{
    // Nearly every text written is safe already; sharing it costs no copy.
    if (IsXmlSafe(text))
        return text;
    QString safe;
    safe.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
        } else if (IsXmlChar(c.unicode())) {
            safe += c;
        }
    }
    return safe;
}

} // namespace

bool ReadBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *reason)
{
    // A pipe or a device would block the open or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(limit);
    if (file.size() > limit) {
        *reason = tooLarge;
        return false;
    }
    // The size was only what the file said; a file that grows is cut off here.
    *bytes = file.read(limit + 1);
    if (bytes->size() > limit) {
        bytes->clear();
        *reason = tooLarge;
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        *reason = file.errorString();
        return false;
    }
    return true;
}

XmlConfigFile::XmlConfigFile() = default;

XmlConfigFile::~XmlConfigFile()
{
    Close();
}

bool XmlConfigFile::OpenForWrite(const QString &path)
{
    Close();
    auto file = std::make_unique<QSaveFile>(path);
    // Writing in place when no temporary file can be made would give up the
    // very guarantee the temporary file is for.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write file %1: %2").arg(path, file->errorString());
        qDebug("%s", qUtf8Printable(m_error));
        return false;
    }
    m_writeFile = std::move(file);
    AttachWriter(m_writeFile.get());
    return true;
}

void XmlConfigFile::OpenForWrite(QIODevice *device)
{
    Close();
    AttachWriter(device);
}

void XmlConfigFile::AttachWriter(QIODevice *device)
{
    m_error.clear();
    m_writer = std::make_unique<QXmlStreamWriter>(device);
    m_writer->setCodec("UTF-8");
}

void XmlConfigFile::BeginDocument(const QString &root)
{
    if (!m_writer)
        return;
    m_writer->setAutoFormatting(true);
    m_writer->writeStartDocument(QStringLiteral("1.0"));
    m_writer->writeStartElement(root);
}

void XmlConfigFile::BeginElement(const QString &name)
{
    if (m_writer)
        m_writer->writeStartElement(name);
}

void XmlConfigFile::EndElement()
{
    if (m_writer)
        m_writer->writeEndElement();
}

void XmlConfigFile::WriteTextElement(const QString &name, const QString &text)
{
    if (!m_writer)
        return;
    const QString safe = XmlSafeText(text);
    if (!safe.contains(QLatin1Char('\r'))) {
        m_writer->writeTextElement(name, safe);
        return;
    }
    // A reader turns a literal carriage return into a line feed; only a
    // character reference brings it back as it was.
    m_writer->writeStartElement(name);
    const QStringList parts = safe.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            m_writer->writeEntityReference(QStringLiteral("#13"));
        if (!parts.at(i).isEmpty())
            m_writer->writeCharacters(parts.at(i));
    }
    m_writer->writeEndElement();
}

bool XmlConfigFile::EndDocument()
{
    if (!m_writer)
        return false;
    m_writer->writeEndDocument();
    return Close();
}

bool XmlConfigFile::OpenForRead(const QString &path)
{
    Close();
    QString reason;
    if (!ReadBounded(path, kMaxXmlFileBytes, &m_readBytes, &reason)) {
        m_error = QStringLiteral("Cannot read file %1: %2").arg(path, reason);
        // A file that is not there yet (the settings on a first start) is for
        // the caller to judge; one that is there and cannot be read is wrong.
        if (QFileInfo::exists(path))
            qWarning("%s", qUtf8Printable(m_error));
        return false;
    }
    m_readFile = std::make_unique<QBuffer>(&m_readBytes);
    m_readFile->open(QIODevice::ReadOnly);
    if (!AttachReader(m_readFile.get())) {
        m_readFile.reset();
        m_readBytes.clear();
        return false;
    }
    return true;
}

bool XmlConfigFile::OpenForRead(QIODevice *device)
{
    Close();
    return AttachReader(device);
}

bool XmlConfigFile::AttachReader(QIODevice *device)
{
    m_error.clear();
    m_reader = std::make_unique<QXmlStreamReader>(device);
    // The prologue is read here, up to the root's start tag: a document type
    // declaration can only stand before it, and its entities could otherwise
    // change what every later element says.
    while (!m_reader->atEnd()) {
        const QXmlStreamReader::TokenType token = m_reader->readNext();
        if (token == QXmlStreamReader::DTD) {
            m_error = QStringLiteral("Document type declarations are not accepted");
            qDebug("%s", qUtf8Printable(m_error));
            m_reader.reset();
            return false;
        }
        if (token == QXmlStreamReader::StartElement) {
            m_rootPending = true;
            break;
        }
    }
    return true;
}

bool XmlConfigFile::FindElement(const QString &name)
{
    if (!m_reader)
        return false;
    if (m_rootPending) {
        m_rootPending = false;
        if (m_reader->isStartElement() && m_reader->name() == name)
            return true;
    }
    while (!m_reader->atEnd()) {
        if (m_reader->readNext() == QXmlStreamReader::StartElement && m_reader->name() == name)
            return true;
    }
    return false;
}

bool XmlConfigFile::ReadElementText(const QString &name, QString *text)
{
    if (!FindElement(name))
        return false;
    const QString value = m_reader->readElementText(QXmlStreamReader::IncludeChildElements);
    if (m_reader->hasError())
        return false;
    *text = value;
    return true;
}

bool XmlConfigFile::ReadChildText(const QString &parent, const QString &child, QString *text)
{
    return FindElement(parent) && ReadElementText(child, text);
}

bool XmlConfigFile::ReadToEnd()
{
    if (!m_reader)
        return false;
    while (!m_reader->atEnd())
        m_reader->readNext();
    return !m_reader->hasError();
}

bool XmlConfigFile::Close()
{
    bool ok = true;
    if (m_writer) {
        const bool lost = m_writer->hasError();
        m_writer.reset();
        if (m_writeFile) {
            // After a failed write the file only says "Unknown error"; a
            // flush fails again and gives the system's reason (a full disk,
            // a size limit), which is gone once the write is given up.
            const bool flushed = m_writeFile->flush();
            QString reason = m_writeFile->errorString();
            if (lost)
                m_writeFile->cancelWriting();
            if (!m_writeFile->commit()) {
                if (flushed && !lost)
                    reason = m_writeFile->errorString();
                m_error = QStringLiteral("Cannot write file %1: %2").arg(m_writeFile->fileName(), reason);
                qDebug("%s", qUtf8Printable(m_error));
                ok = false;
            }
            m_writeFile.reset();
        } else if (lost) {
            m_error = QStringLiteral("Write error");
            ok = false;
        }
    }
    if (m_reader) {
        if (m_reader->hasError())
            m_error = m_reader->errorString();
        m_reader.reset();
    }
    m_readFile.reset();
    m_readBytes.clear();
    m_rootPending = false;
    return ok;
}

QString XmlConfigFile::ErrorString() const
{
    if (m_reader && m_reader->hasError())
        return m_reader->errorString();
    return m_error;
}

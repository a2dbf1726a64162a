#include "download/downloadhistory.h"

#include "api/apiresult.h"
#include "api/fileapi.h"
#include "core/crypto.h"
#include "core/globals.h"
#include "core/megafile.h"
#include "core/ruridudi.h"
#include "core/servicecall.h"
#include "platform/storedtext.h"
#include "transfer/historyfile.h"
#include "transfer/transferenvironment.h"

#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using historyfile::appendAttribute;
using historyfile::appendEscaped;
using historyfile::progressFromText;

// Hashed as these 26 bytes, without a terminating zero.
const std::string kPassphrase = "quiet harbor lantern seven";

const AesCipher& passwordCipher() {
    static const AesCipher cipher(kPassphrase);
    return cipher;
}

// Above this a stored floating-point size is nonsense, not a file.
constexpr double kLargestSize = 9.0e18;

std::string bytesOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool isLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Bytes XML 1.0 has no form for, not even a character reference.
bool holdsUnstorableByte(const std::string& bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return true;
    }
    return false;
}

qint64 sizeFromText(const QString& text, bool finished, const QString& url,
                    const DownloadHistory::SizeLookup& sizeOf) {
    if (!text.contains(QLatin1String("e+")))
        return text.toLongLong(); // 0 when not a number
    if (!finished) // the transfer compares the local file with it: ask for the exact size
        return sizeOf ? sizeOf(url) : 0;
    const double value = text.toDouble();
    if (!std::isfinite(value) || std::fabs(value) > kLargestSize)
        return 0;
    return static_cast<qint64>(value); // truncated toward zero
}

// A byte count as this program writes it; -1 when the text is none.
qint64 countFromText(const QString& text) {
    if (text.isEmpty() || text.size() > 18)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toLongLong();
}

// A validator kept in the list, when it may be a strong one: a weak ETag, which older lists
// kept too, names nothing.
QByteArray strongText(const QString& text) {
    const QByteArray validator = ServerAnswer::validatorText(text.toUtf8());
    return validator.startsWith("W/") ? QByteArray() : validator;
}

using OwnFile = DownloadFile::OwnFile;

// What an unfinished download has of the file at its path. A list of an earlier version
// says it only where the download has not written it, and the version before says nothing:
// there, a download that shows no byte of its file (no fraction done, no stretch a resume
// asked for again) owns none, and whatever stands at its path is another's; one that shows
// bytes has the file it wrote, as those versions took it.
OwnFile readOwnFile(const QXmlStreamAttributes& attributes) {
    const QStringRef text = attributes.value(QLatin1String("own_file"));
    if (text == QLatin1String("none"))
        return OwnFile::None;
    if (text == QLatin1String("made"))
        return OwnFile::Made;
    if (text == QLatin1String("written"))
        return OwnFile::Written;
    const bool showsBytes =
        progressFromText(attributes.value(QLatin1String("progress")).toString()) > 0.0 ||
        countFromText(attributes.value(QLatin1String("stretch")).toString()) > 0;
    return showsBytes ? OwnFile::Written : OwnFile::None;
}

// The stored fraction of an unfinished download; without one, what its partial file on
// disk holds of the size.
double restoredProgress(const QString& text, const QString& path, qint64 size, OwnFile own) {
    const double stored = progressFromText(text);
    if (stored > 0.0 || size <= 0 || own != OwnFile::Written)
        return stored;
    const QFileInfo partial(path);
    if (!partial.isFile() || partial.size() >= size)
        return 0.0;
    return double(partial.size()) / double(size);
}

} // namespace

QVector<DownloadHistory::Entry> DownloadHistory::snapshot(const QList<DownloadFile*>& jobs) {
    return historyfile::snapshot(jobs, kMaxFinished);
}

QByteArray DownloadHistory::document(const QList<DownloadFile*>& jobs, const QString& user,
                                     const QDateTime& created) {
    return document(snapshot(jobs), user, created);
}

QByteArray DownloadHistory::document(const QVector<Entry>& entries, const QString& user,
                                     const QDateTime& created) {
    return historyfile::document("downloadfiles", entries, user, created, &writeEntry);
}

void DownloadHistory::writeEntry(QString& out, const Entry& entry) {
    out += QLatin1String("\n    <file");
    appendAttribute(out, "path", entry.path);
    appendAttribute(out, "desc", entry.desc);
    appendAttribute(out, "url", entry.url);
    appendAttribute(out, "size", QString::number(entry.size));
    appendAttribute(out, "type_file", entry.typeFile);
    if (entry.progress > 0.0 && entry.progress < 1.0)
        appendAttribute(out, "progress", QString::number(entry.progress, 'g', 6));
    if (entry.finished)
        appendAttribute(out, "status", QStringLiteral("true"));
    else
        appendAttribute(out, "session", entry.session);
    const QPair<QString, QString> password = passwordAttribute(entry.password);
    if (!password.first.isEmpty())
        appendAttribute(out, password.first.toLatin1().constData(), password.second);
    if (!entry.finished) {
        appendRecord(out, entry.record);
        appendAttribute(out, "own_file",
                        entry.ownFile == OwnFile::Written ? QStringLiteral("written")
                        : entry.ownFile == OwnFile::Made  ? QStringLiteral("made")
                                                          : QStringLiteral("none"));
        // Which file is the download's, and how long it knew it to be.
        if (entry.ownFile != OwnFile::None && entry.ownId.known())
            appendAttribute(out, "own_id", entry.ownId.text());
        if (entry.ownFile != OwnFile::None && entry.ownLength >= 0)
            appendAttribute(out, "own_size", QString::number(entry.ownLength));
    }
    out += QLatin1Char('>');
    appendEscaped(out, entry.name, false);
    out += QLatin1String("</file>");
}

QPair<QString, QString> DownloadHistory::passwordAttribute(const QString& password) {
    if (password.trimmed().isEmpty())
        return {};
    if (isLatin1(password)) {
        const std::string cipher = passwordCipher().encrypt(bytesOf(password.toLatin1()));
        if (!holdsUnstorableByte(cipher))
            return {QStringLiteral("pwd"), QString::fromLatin1(cipher.data(), int(cipher.size()))};
    }
    const std::string cipher = passwordCipher().encrypt(bytesOf(password.toUtf8()));
    const QByteArray raw(cipher.data(), int(cipher.size()));
    return {QStringLiteral("pwd_b64"), QString::fromLatin1(raw.toBase64())};
}

QString DownloadHistory::readPassword(const QXmlStreamAttributes& attributes) {
    if (attributes.hasAttribute(QLatin1String("pwd_b64"))) {
        const auto decoded =
            QByteArray::fromBase64Encoding(attributes.value(QLatin1String("pwd_b64")).toLatin1(),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            const std::string plain = passwordCipher().decrypt(bytesOf(*decoded));
            return QString::fromUtf8(plain.data(), int(plain.size()));
        }
    }
    if (!attributes.hasAttribute(QLatin1String("pwd")))
        return QString();
    const QByteArray cipher = attributes.value(QLatin1String("pwd")).toLatin1();
    const std::string plain = passwordCipher().decrypt(bytesOf(cipher));
    return QString::fromLatin1(plain.data(), int(plain.size()));
}

void DownloadHistory::appendRecord(QString& out, const ServerFile::Record& record) {
    if (!record.version.isEmpty())
        appendAttribute(out, "validator", QString::fromLatin1(record.version));
    if (record.provenLength >= 0)
        appendAttribute(out, "proven_size", QString::number(record.provenLength));
    if (record.provenLength >= 0 && !record.provenVersion.isEmpty())
        appendAttribute(out, "proven_version", QString::fromLatin1(record.provenVersion));
    if (record.provenLength >= 0 && record.provenUntied)
        appendAttribute(out, "proven_untied", QStringLiteral("true"));
    // The ends tied to no file are listed again apart, so that a list without them reads as
    // ends of the bytes on disk.
    QStringList seen;
    QStringList untied;
    for (const ServerFile::Seen& answer : record.seen) {
        QString text = QString::number(answer.length);
        if (!answer.version.isEmpty())
            text += QLatin1Char(':') + QString::fromLatin1(answer.version.toPercentEncoding());
        seen << text;
        if (answer.untied)
            untied << text;
    }
    if (!seen.isEmpty())
        appendAttribute(out, "seen", seen.join(QLatin1Char(' ')));
    if (!untied.isEmpty())
        appendAttribute(out, "seen_untied", untied.join(QLatin1Char(' ')));
    if (record.unfinished)
        appendAttribute(out, "cut", QStringLiteral("true"));
    if (record.wholeNeeded)
        appendAttribute(out, "ask_whole", QStringLiteral("true"));
    if (record.stretch > 0)
        appendAttribute(out, "stretch", QString::number(record.stretch));
}

ServerFile::Record DownloadHistory::readRecord(const QXmlStreamAttributes& attributes) {
    const auto text = [&](const char* name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    ServerFile::Record record;
    // Only a strong validator is kept: older lists may hold a weak ETag there, or weak
    // versions in attributes of their own (weak_validator, weak_last, weak_last_date,
    // weak_changes), which name nothing now and are passed over.
    record.version = strongText(text("validator"));
    record.provenLength = countFromText(text("proven_size"));
    if (record.provenLength >= 0) {
        record.provenVersion = strongText(text("proven_version"));
        record.provenUntied = text("proven_untied") == QLatin1String("true");
    }
    record.seen = readSeen(attributes.value(QLatin1String("seen")));
    const QVector<ServerFile::Seen> untied =
        readSeen(attributes.value(QLatin1String("seen_untied")));
    for (ServerFile::Seen& answer : record.seen)
        answer.untied = untied.contains(answer);
    record.unfinished = text("cut") == QLatin1String("true");
    record.wholeNeeded = text("ask_whole") == QLatin1String("true");
    // A stretch is never shorter than the least one: a shorter one proves too little.
    const qint64 stretch = countFromText(text("stretch"));
    if (stretch > 0 && stretch < ServerFile::kStretch)
        record.stretch = std::max(stretch, ServerFile::kLeastStretch);
    return record;
}

// The newest kMaxSeen usable answers, read from the end: a damaged list may hold any
// number of them.
QVector<ServerFile::Seen> DownloadHistory::readSeen(const QStringRef& text) {
    QVector<ServerFile::Seen> seen;
    for (int end = text.size(); end > 0 && seen.size() < ServerFile::kMaxSeen;) {
        const int space = text.lastIndexOf(QLatin1Char(' '), end - 1);
        const QStringRef answer = text.mid(space + 1, end - space - 1);
        end = space;
        if (answer.isEmpty())
            continue;
        const int colon = answer.indexOf(QLatin1Char(':'));
        const qint64 length = countFromText(answer.left(colon).toString());
        const QByteArray version = ServerAnswer::validatorText(
            QByteArray::fromPercentEncoding(answer.mid(colon + 1).toLatin1()));
        if (length >= 0 && (colon < 0 || !version.isEmpty()))
            seen.append(
                {length, colon < 0 ? QByteArray() : strongText(QString::fromLatin1(version))});
    }
    std::reverse(seen.begin(), seen.end());
    return seen;
}

DownloadHistory::SaveResult DownloadHistory::write(const QString& path,
                                                   const QByteArray& document) {
    return historyfile::write(path, document);
}

DownloadHistory::Loaded DownloadHistory::load(const QString& path, const SizeLookup& sizeOf) {
    return historyfile::load<DownloadFile>(
        path, "downloadfiles", [&sizeOf](QXmlStreamReader& reader, QList<DownloadFile*>& jobs) {
            jobs += parseDownloadList(reader, sizeOf);
        });
}

QList<DownloadFile*> DownloadHistory::parseDownloadList(QXmlStreamReader& reader,
                                                        const SizeLookup& sizeOf) {
    QList<DownloadFile*> jobs;
    if (!reader.isStartElement() || reader.name() != QLatin1String("downloadfiles"))
        return jobs;
    int finishedCount = 0;
    platform::readNextChecked(reader);
    while (!reader.atEnd() && !reader.hasError() &&
           !(reader.isEndElement() && reader.name() == QLatin1String("downloadfiles"))) {
        if (reader.isStartElement() && reader.name() == QLatin1String("file")) {
            if (DownloadFile* job = readEntry(reader, finishedCount, sizeOf))
                jobs.append(job);
        }
        platform::readNextChecked(reader);
    }
    return jobs;
}

DownloadFile* DownloadHistory::readEntry(QXmlStreamReader& reader, int& finishedCount,
                                         const SizeLookup& sizeOf) {
    const QXmlStreamAttributes attributes = reader.attributes();
    QString path, desc, url, size, typeFile, session, progress;
    bool finished = false;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringRef name = attribute.name();
        if (name == QLatin1String("path"))
            path = attribute.value().toString();
        else if (name == QLatin1String("desc"))
            desc = attribute.value().toString();
        else if (name == QLatin1String("url"))
            url = attribute.value().toString();
        else if (name == QLatin1String("size"))
            size = attribute.value().toString();
        else if (name == QLatin1String("type_file"))
            typeFile = attribute.value().toString();
        else if (name == QLatin1String("session"))
            session = attribute.value().toString();
        else if (name == QLatin1String("progress"))
            progress = attribute.value().toString();
        else if (name == QLatin1String("status"))
            finished = attribute.value() == QLatin1String("true");
    }
    if (finished && ++finishedCount > kMaxFinished)
        return nullptr;
    const QString password = readPassword(attributes);
    const QString name = xmlElementText(reader);
    if (!platform::attributeNamesAreSound(reader)) // an element inside the entry
        return nullptr;
    auto* job = new DownloadFile(name, path, QString(), desc, typeFile, QString(), url, password,
                                 sizeFromText(size, finished, url, sizeOf));
    job->setSession(session);
    // A finished download's file is the whole one it wrote.
    const OwnFile own = finished ? OwnFile::Written : readOwnFile(attributes);
    if (finished)
        job->setOwnFile(own);
    else
        job->setOwnFile(
            own,
            WriterLock::Identity::fromText(attributes.value(QLatin1String("own_id")).toString()),
            countFromText(attributes.value(QLatin1String("own_size")).toString()));
    if (!finished)
        job->setServerRecord(readRecord(attributes));
    job->setProgress(finished ? 0.0 : restoredProgress(progress, path, job->getSize(), own));
    job->setFinished(finished);
    return job;
}

qint64 DownloadHistory::serviceSize(const QString& url) {
    const std::string link = bytesOf(url.toLatin1());
    qint64 size = 0;
    callWithReLogin<brisko::file_api>([&](brisko::file_api& api) {
        const std::unique_ptr<brisko::file> record(api.get(link));
        if (record)
            size = record->get_size();
        return record != nullptr;
    });
    return size;
}

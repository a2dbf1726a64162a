/*
 * Writes the upload queue's history as an XML document and reads it back into jobs, leaving the
 * document frame, escaping and the file write to the shared historyfile helpers. A save first
 * turns the jobs into entries, then writes each entry as one file element whose text is the job's
 * name. A load turns each file element into a new UploadFile. It drops unfinished entries whose
 * local file is gone.
 */
#include "upload/uploadhistory.h"

#include "platform/storedtext.h"
#include "upload/uploadjobs.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

using historyfile::appendAttribute;
using historyfile::appendEscaped;
using historyfile::progressFromText;

} // namespace

QVector<UploadHistory::Entry> UploadHistory::snapshot(const QList<UploadFile*>& jobs) {
    return historyfile::snapshot(jobs, kMaxFinished);
}

QByteArray UploadHistory::document(const QList<UploadFile*>& jobs, const QString& user,
                                   const QDateTime& created) {
    return document(snapshot(jobs), user, created);
}

QByteArray UploadHistory::document(const QVector<Entry>& entries, const QString& user,
                                   const QDateTime& created) {
    return historyfile::document("uploadfiles", entries, user, created, &writeEntry);
}

void UploadHistory::writeEntry(QString& out, const Entry& entry) {
    out += QLatin1String("\n    <file");
    appendAttribute(out, "id", entry.folder.getId());
    appendAttribute(out, "linkcode", entry.folder.getLinkcode());
    appendAttribute(out, "name", entry.folder.getName());
    appendAttribute(out, "path", entry.path);
    appendAttribute(out, "desc", entry.desc);
    appendAttribute(out, "realUrl", entry.realUrl);
    appendAttribute(out, "fileSecure", entry.fileSecure);
    // Any value but "2" is written as "0", so the attribute holds one of two values; parseFolder
    // treats only "2" as a direct link.
    appendAttribute(out, "fileDirectLink",
                    entry.fileDirectLink == QLatin1String("2") ? QStringLiteral("2")
                                                               : QStringLiteral("0"));
    // Only a partly sent upload keeps its fraction and host: 0 and 1 leave both out. With the 'g'
    // format and 6 significant digits, 0.1234567 is written as "0.123457".
    if (entry.progress > 0.0 && entry.progress < 1.0) {
        appendAttribute(out, "progress", QString::number(entry.progress, 'g', 6));
        appendAttribute(out, "host", entry.host);
    }
    // Only a finished entry carries status "true", which lets parseFolder keep it even after its
    // local file is gone.
    if (entry.finished) {
        appendAttribute(out, "mlink", entry.mlink);
        appendAttribute(out, "status", QStringLiteral("true"));
    }
    out += QLatin1Char('>');
    appendEscaped(out, entry.name, false);
    out += QLatin1String("</file>");
}

historyfile::SaveResult UploadHistory::write(const QString& path, const QByteArray& document) {
    return historyfile::write(path, document);
}

UploadHistory::Loaded UploadHistory::load(const QString& path, const QString& accountId) {
    return historyfile::load<UploadFile>(
        path, "file", [&accountId](QXmlStreamReader& reader, QList<UploadFile*>& jobs) {
            if (UploadFile* job = parseFolder(reader, accountId))
                jobs.append(job);
        });
}

UploadFile* UploadHistory::parseFolder(QXmlStreamReader& reader, const QString& accountId) {
    // Every value comes from this element alone: an entry without text or attributes
    // never takes over those of the entry before it.
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto text = [&attributes](const char* name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    const QString path = text("path");
    // A reader error drops this entry.
    QString name = platform::readElementTextChecked(reader);
    if (reader.hasError())
        return nullptr;
    // An empty text falls back to the path's file name, e.g. "/home/u/a.zip" gives "a.zip".
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    const bool finished = text("status") == QLatin1String("true");
    const QFileInfo local(path);
    // An unfinished upload has nothing left to send without its file; a finished one
    // keeps its link.
    if (!finished && (path.isEmpty() || !local.isFile()))
        return nullptr;
    MegaFile folder;
    folder.setId(text("id"));
    folder.setLinkcode(text("linkcode"));
    folder.setName(text("name"));
    auto* job = new UploadFile(folder, name, path, text("desc"), text("host"), text("realUrl"));
    // The size is read from the file as it is now, and a finished entry without its file gets 0.
    // Size is part of operator==.
    job->setSize(local.isFile() ? local.size() : 0);
    job->setProgress(progressFromText(text("progress")));
    // A missing or other fileSecure value makes the job not secure.
    job->setFileSecure(text("fileSecure") == QLatin1String("1"));
    job->setFileDirectLink(text("fileDirectLink") == QLatin1String("2"));
    job->setMlink(text("mlink"));
    // The id is not stored in the file; it is rebuilt from the name, the account and the folder
    // id.
    job->setId(uploadJobKey(name, accountId, folder.getId()));
    job->setFinished(finished);
    return job;
}

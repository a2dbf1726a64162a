#pragma once
// The categories chosen for auto-download on one partner site, kept in a small XML file:
//   <sourceFilm>
//       <category id="..." folder="..."/>
//   </sourceFilm>
// No choice is stored as no file.
#include <QList>
#include <QString>

struct AutoDownloadCategory {
    QString id;     // the category's guid
    QString folder; // where its new films are downloaded
};

namespace categoryhistory {

struct ReadResult {
    QList<AutoDownloadCategory> categories; // also those read before an error
    bool openFailed = false;
    // Another user's file that this user may not read: nothing of it is read, and no write
    // replaces or removes it.
    bool foreign = false;
    QString error; // the XML reader's error text; empty when read whole
};
// A missing file is an empty list, and so is another user's. One that cannot be read, or
// not whole, keeps the categories before the damage (also before a byte that is not
// UTF-8), and is kept beside the new one by the next write (platform::noteDamaged).
ReadResult read(const QString& path);

// Replaces whatever stands at the path by the list (platform::replaceFile); an empty list
// removes the file. False, with the reason in `error` and what stood there kept as it
// was, when it can't be written or removed.
bool write(const QString& path, const QList<AutoDownloadCategory>& categories, QString* error);

} // namespace categoryhistory

/*
 * Reads and writes the small XML file holding one partner site's auto-download categories. read()
 * gets the bytes through platform::readStore, which sorts the file into missing, another user's,
 * unreadable or opened, and parses only an opened one; the XML is cut before any byte that is not
 * UTF-8, and each category element inside a sourceFilm element adds one id and folder pair. Any
 * damage is noted with platform::noteDamaged, so that the next write keeps the old file aside.
 * write() builds the whole document in memory first, and removes the file for an empty list.
 */
#include "media/categoryhistory.h"

#include "platform/atomicfile.h"
#include "platform/storedtext.h"
#include "platform/storefile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Appends every category element until the sourceFilm element closes, and stops early at the end
// of input or on a reader error, keeping what it already appended: a file cut off after two
// categories yields those two.
void readCategoryHistoryEntries(QXmlStreamReader& reader, QList<AutoDownloadCategory>& categories) {
    while (!(reader.isEndElement() && reader.name() == QLatin1String("sourceFilm"))) {
        if (reader.atEnd() || reader.hasError())
            return;
        platform::readNextChecked(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String("category")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // A missing attribute gives an empty string, and duplicates are kept in the order they
            // come.
            categories.append({attributes.value(QLatin1String("id")).toString(),
                               attributes.value(QLatin1String("folder")).toString()});
        }
    }
}

} // namespace

namespace categoryhistory {

ReadResult read(const QString& path) {
    ReadResult result;
    QByteArray bytes;
    // No file, or a link to none, holds no choice. One that cannot be read (or is no file),
    // or not whole, is kept aside before the next choice writes over it (or removes it):
    // what could not be read is not lost.
    switch (platform::readStore(path, platform::storebound::kCategories, &bytes)) {
    case platform::StoreOpening::Missing:
        return result;
    case platform::StoreOpening::Foreign:
        result.foreign = true;
        return result;
    case platform::StoreOpening::Unreadable:
        result.openFailed = true;
        platform::noteDamaged(path);
        return result;
    case platform::StoreOpening::Opened:
        break;
    }
    bool badUtf8 = false;
    QXmlStreamReader reader(platform::xmlBeforeBadUtf8(bytes, &badUtf8));
    // Several sourceFilm elements each add their categories to the same list.
    while (!reader.atEnd() && !reader.hasError()) {
        platform::readNextChecked(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String("sourceFilm"))
            readCategoryHistoryEntries(reader, result.categories);
    }
    // A bad UTF-8 byte is reported in place of the reader's own error, since the reader saw only
    // the text before that byte.
    if (badUtf8 || reader.hasError()) {
        result.error = badUtf8 ? platform::badUtf8Text() : reader.errorString();
        platform::noteDamaged(path);
    }
    return result;
}

bool write(const QString& path, const QList<AutoDownloadCategory>& categories, QString* error) {
    // No choice is stored as no file, which read() turns back into an empty list.
    if (categories.isEmpty())
        return platform::removeFile(path, {}, error);
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("sourceFilm"));
    for (const AutoDownloadCategory& category : categories) {
        writer.writeEmptyElement(QStringLiteral("category"));
        writer.writeAttribute(QStringLiteral("id"), category.id);
        writer.writeAttribute(QStringLiteral("folder"), category.folder);
    }
    writer.writeEndDocument();
    return platform::writeFileAtomically(path, document, error);
}

} // namespace categoryhistory

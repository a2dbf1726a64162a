/*
 * Tests the feed readers, the poster naming, the stored-time text and the category history file.
 * Each feed test wraps items in an RSS channel, reads it from a QBuffer through an rssfeed
 * function, and compares the result with expected strings, one string per film. The poster
 * callback records each request as "row address". The history tests work in a QTemporaryDir: they
 * write with categoryhistory::write, read the file back with categoryhistory::read, and check how
 * an empty choice, a damaged file and a failed removal are handled, including the copy kept at
 * platform::damagedCopyPath.
 */
#include "media/categoryhistory.h"
#include "media/rssfeed.h"
#include "platform/atomicfile.h"
#include "platform/writefailure.h"
#include "tests/support/filemodesinforce.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cstring>

class TestRssFeed : public QObject {
    Q_OBJECT

private slots:
    void filmFeed_data();
    void filmFeed();
    void elementText_data();
    void elementText();
    void categoryFeed();
    void autoDownloadFeed_data();
    void autoDownloadFeed();
    void posterFileName_data();
    void posterFileName();
    void storedTimeRoundTrip();
    void historyRoundTrip();
    void historyEdgeCases();
    void damagedHistoryIsKeptAside_data();
    void damagedHistoryIsKeptAside();
};

namespace {

// The link title that, in every feed test here, sends a link to the subtitle field rather than the
// ordinary links.
const QString kVi = QStringLiteral("Phụ đề Việt");

// Puts the given items inside an RSS 2.0 channel that declares the media namespace and has its own
// title, and returns the UTF-8 bytes; an empty string gives a complete channel with no items.
QByteArray feed(const QString& items) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
                           "xmlns:media=\"http://search.yahoo.com/mrss/\"><channel><title>Phim"
                           "</title>") +
            items + QStringLiteral("</channel></rss>"))
        .toUtf8();
}

// Flattens a film into one '|'-separated string of eight fields, so a whole film compares with one
// QCOMPARE; fields holding several values carry them separated by '\n', as in "A\nB".
QString describe(const RssFilm& f) {
    return QStringList{f.title,      f.pubDate,       f.description, f.links,
                       f.linkTitles, f.subtitleLinks, f.pageLink,    f.image}
        .join(QLatin1Char('|'));
}

} // namespace

void TestRssFeed::filmFeed_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("films");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("posters");

    // A guid becomes the page link and an enclosure becomes the image, which is also requested as
    // row 0's poster. Links titled 720p and 1080p fill links and linkTitles, and the kVi link
    // fills the subtitle field. A +0000 date is shown without its zone.
    QTest::newRow("formats and subtitle")
        << feed("<item><title>Phim A</title><pubDate>Mon, 06 Feb 2017 10:00:00 +0000</pubDate>"
                "<guid>http://p.invalid/a</guid><enclosure url=\"http://p.invalid/a.jpg\"/>"
                "<brisko><link url=\"A\" title=\"720p\"/><link url=\"B\" title=\"1080p\"/>"
                "<link url=\"C\" title=\"" +
                kVi + "\"/></brisko></item>")
        << QStringList{"Phim A|Mon, 06 Feb 2017 10:00:00||A\nB|720p\n1080p|C|http://p.invalid/a|"
                       "http://p.invalid/a.jpg"}
        << true << QStringList{"0 http://p.invalid/a.jpg"};
    // In the film feed "Sub Việt" counts as a subtitle but "Phu de Viet" does not, and the
    // untitled link R repeats the title before it, giving titles "Phu de Viet\nx.mkv\nx.mkv".
    QTest::newRow("Sub Viet, not Phu de Viet, untitled inherits")
        << feed("<item><title>B</title><brisko><link url=\"S\" title=\"Sub Việt\"/>"
                "<link url=\"P\" title=\"Phu de Viet\"/><link url=\"Q\" title=\"x.mkv\"/>"
                "<link url=\"R\"/></brisko></item>")
        << QStringList{"B|||P\nQ\nR|Phu de Viet\nx.mkv\nx.mkv|S||"} << true << QStringList{};
    // The item's own link, read before the brisko block, is the only ordinary link; the link after
    // the block is not added, and the block adds only the subtitle S.
    QTest::newRow("item link before, then only a subtitle")
        << feed("<item><title>C</title><link>http://p.invalid/c</link><brisko>"
                "<link url=\"S\" title=\"" +
                kVi + "\"/></brisko><link>http://late.invalid</link></item>")
        << QStringList{"C|||http://p.invalid/c||S||"} << true << QStringList{};
    // A title nested in media:group replaces the item title, and a date outside +0000 keeps its
    // "+0700".
    QTest::newRow("zone kept, nested title wins")
        << feed("<item><title>D</title><pubDate>Mon, 06 Feb 2017 10:00:00 +0700</pubDate>"
                "<media:group><media:title>D2</media:title></media:group></item>")
        << QStringList{"D2|Mon, 06 Feb 2017 10:00:00 +0700||||||"} << true << QStringList{};
    const QString tail(120, QLatin1Char('x'));
    // After the [CAPTION]…[/Caption] block is dropped, the blank run before the text goes too, and
    // the 120 characters are cut to 100 followed by "...".
    QTest::newRow("long caption")
        << feed("<item><title>E</title><description><![CDATA[[CAPTION id=\"1\"]<img/>"
                "[/Caption]\n\t " +
                tail + "]]></description></item>")
        << QStringList{"E||" + tail.left(100) + "...|||||"} << true << QStringList{};
    // Without a caption the same 120 characters come back whole, so the cut only follows a removed
    // caption.
    QTest::newRow("long description without caption")
        << feed("<item><title>F</title><description>" + tail + "</description></item>")
        << QStringList{"F||" + tail + "|||||"} << true << QStringList{};
    QString three;
    for (int i = 0; i < 3; ++i)
        three +=
            QStringLiteral("<item><title>%1</title><enclosure url=\"http://p.invalid/%1.png\"/>"
                           "</item>")
                .arg(i);
    // A fourth item that is never closed, in a channel that is never closed, yields only three
    // films and ok false. Yet its poster is still requested as row 3, so a request goes out as the
    // enclosure is read, before the item ends.
    QTest::newRow("broken after three items")
        << feed(three + "<item><title>3</title><enclosure url=\"http://p.invalid/3.png\"/>")
               .replace("</channel></rss>", "")
        << QStringList{"0|||||||http://p.invalid/0.png", "1|||||||http://p.invalid/1.png",
                       "2|||||||http://p.invalid/2.png"}
        << false
        << QStringList{"0 http://p.invalid/0.png", "1 http://p.invalid/1.png",
                       "2 http://p.invalid/2.png", "3 http://p.invalid/3.png"};
    QTest::newRow("empty feed") << feed(QString()) << QStringList{} << true << QStringList{};
    // Input that is not an RSS document gives no films and ok false.
    QTest::newRow("not xml") << QByteArray("<html>404</html><p>") << QStringList{} << false
                             << QStringList{};
}

void TestRssFeed::filmFeed() {
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, films);
    QFETCH(bool, ok);
    QFETCH(QStringList, posters);
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    QStringList requested;
    // The callback records each poster request as "row address", in the order the reader asks.
    const auto result = rssfeed::readFilmFeed(buffer, [&](int row, const QString& address) {
        requested << QString::number(row) + QLatin1Char(' ') + address;
    });
    QStringList read;
    for (const RssFilm& film : result.films)
        read << describe(film);
    QCOMPARE(read, films);
    QCOMPARE(result.ok, ok);
    QCOMPARE(requested, posters);
}

// readElementText returns only the run of text that comes right after the start tag. A CDATA
// section counts as text, but whitespace before it ends the run, and so do a comment or a child
// element; an empty element gives "".
void TestRssFeed::elementText_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("<t>abc</t>") << "abc";
    QTest::newRow("cdata") << QByteArray("<t><![CDATA[a<b]]></t>") << "a<b";
    QTest::newRow("blank before cdata") << QByteArray("<t>\n  <![CDATA[x]]></t>") << "\n  ";
    QTest::newRow("comment cuts") << QByteArray("<t>ab<!-- c -->cd</t>") << "ab";
    QTest::newRow("child first") << QByteArray("<t><b>x</b></t>") << "";
    QTest::newRow("empty") << QByteArray("<t/>") << "";
}

void TestRssFeed::elementText() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    QXmlStreamReader reader(xml);
    // Steps the reader onto <t>, since readElementText starts from a start element.
    while (!reader.isStartElement())
        reader.readNext();
    QCOMPARE(rssfeed::readElementText(reader), text);
}

void TestRssFeed::categoryFeed() {
    // A title nested under <x> is still taken, and an empty <title/> gives an empty title.
    QByteArray xml = feed("<item><x><title>Phim lẻ</title></x><guid>le</guid></item>"
                          "<item><title/><guid>bo</guid></item>");
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    auto result = rssfeed::readCategoryFeed(buffer);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.categories.size(), 2);
    QCOMPARE(result.categories.at(0).title, QStringLiteral("Phim lẻ"));
    QCOMPARE(result.categories.at(0).guid, QStringLiteral("le"));
    QVERIFY(result.categories.at(1).title.isEmpty());

    // Cutting the document before the second guid leaves that item unfinished: the error is set,
    // but the first, complete category is still returned.
    QByteArray cut = xml.left(xml.indexOf("<guid>bo"));
    QBuffer cutBuffer(&cut);
    cutBuffer.open(QIODevice::ReadOnly);
    result = rssfeed::readCategoryFeed(cutBuffer);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.categories.size(), 1);
}

void TestRssFeed::autoDownloadFeed_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("links");
    const QString date = QStringLiteral("<pubDate>Mon, 06 Feb 2017 10:00:01 +0000</pubDate>");
    // Against the last time, only the first ordinary link and the first kVi link are taken. o2, s2
    // and o3 add nothing, and "Phu de Viet" would be an ordinary link. The result joins three
    // fields with ';', the third empty here.
    QTest::newRow("first of each kind")
        << feed("<item>" + date +
                "<link>http://p.invalid/rss</link><brisko>"
                "<link url=\"o1\" title=\"a\"/><link url=\"s1\" title=\"" +
                kVi +
                "\"/>"
                "<link url=\"o2\"/><link url=\"s2\" title=\"" +
                kVi +
                "\"/>"
                "<link url=\"o3\" title=\"Phu de Viet\"/></brisko></item>")
        << "o1;s1;";
    // Unlike in the film feed, "Sub Việt" lands in the first, ordinary field here.
    QTest::newRow("Sub Viet is another link here")
        << feed("<item>" + date + "<brisko><link url=\"s\" title=\"Sub Việt\"/></brisko></item>")
        << "s;;";
    // An item must be strictly later than the last time; being equal is not enough.
    QTest::newRow("at the last time: not new")
        << feed("<item><pubDate>Mon, 06 Feb 2017 10:00:00 +0000</pubDate><brisko>"
                "<link url=\"old\"/></brisko></item>")
        << "";
    // 17:00:00 +0700 is 10:00:00 UTC, the same instant as the last time, so the zone is applied
    // before comparing.
    QTest::newRow("same instant in another zone: not new")
        << feed("<item><pubDate>Mon, 06 Feb 2017 17:00:00 +0700</pubDate><brisko>"
                "<link url=\"old\"/></brisko></item>")
        << "";
    QTest::newRow("one second later in another zone")
        << feed("<item><pubDate>Mon, 06 Feb 2017 17:00:01 +0700</pubDate><brisko>"
                "<link url=\"new\"/></brisko></item>")
        << "new;;";
    // An item without a date is never new.
    QTest::newRow("undated") << feed("<item><brisko><link url=\"x\"/></brisko></item>") << "";
    // Only the first 100 bytes are kept, so the document breaks off and nothing is returned.
    QTest::newRow("broken")
        << feed("<item>" + date + "<brisko><link url=\"x\"/></brisko></item>").left(100) << "";
}

void TestRssFeed::autoDownloadFeed() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, links);
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    // The last time given is 10:00:00 UTC; only items after it count, as the rows above trace.
    const QDateTime last(QDate(2017, 2, 6), QTime(10, 0), Qt::UTC);
    const auto result = rssfeed::readAutoDownloadFeed(buffer, last);
    QCOMPARE(result.links, links);
}

void TestRssFeed::posterFileName_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // The name is "poster" + 7 + "-" + 3 + "." + suffix, where the suffix comes from the last path
    // segment of the address.
    QTest::newRow("jpg") << "http://p.invalid/x/3.jpg"
                         << "poster7-3.jpg";
    // The query string takes no part in finding the suffix.
    QTest::newRow("query ignored") << "http://p.invalid/a.png?size=2"
                                   << "poster7-3.png";
    // Without a usable suffix the name falls back to ".img".
    QTest::newRow("no suffix") << "http://p.invalid/poster"
                               << "poster7-3.img";
    // A six-letter suffix is refused, where "jpg" is kept.
    QTest::newRow("too long") << "http://p.invalid/a.abcdef"
                              << "poster7-3.img";
    // Percent-escaped characters after the dot also make the suffix unusable.
    QTest::newRow("hostile") << "http://p.invalid/a.x%2F..%2Fy"
                             << "poster7-3.img";
    // A dot in a folder name is no suffix; only the last segment is looked at.
    QTest::newRow("dot in folder") << "http://p.invalid/v1.2/poster"
                                   << "poster7-3.img";
}

void TestRssFeed::posterFileName() {
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(rssfeed::posterFileName(7, 3, address), name);
}

void TestRssFeed::storedTimeRoundTrip() {
    // The default locale is set to Vietnamese so the test shows the stored text keeps English day
    // and month names whatever the default locale. It is reset to C at the end so the other tests
    // are unaffected.
    QLocale::setDefault(QLocale(QLocale::Vietnamese));
    const QDateTime time(QDate(2017, 2, 6), QTime(10, 0, 59));
    const QString text = rssfeed::formatStoredTime(time);
    QCOMPARE(text, QStringLiteral("Mon, 06 Feb 2017 10:00:59"));
    QCOMPARE(rssfeed::parseStoredTime(text), time);
    // An invalid time and an empty text map onto each other in both directions.
    QVERIFY(rssfeed::formatStoredTime(QDateTime()).isEmpty());
    QVERIFY(!rssfeed::parseStoredTime(QString()).isValid());
    QLocale::setDefault(QLocale::c());
}

void TestRssFeed::historyRoundTrip() {
    QTemporaryDir folder;
    const QString path = folder.filePath("phimmot_rssCategoryHistory.tmp");
    // The first folder holds &, quotes and angle brackets to test escaping, and the second pair
    // holds non-ASCII text to test UTF-8.
    const QList<AutoDownloadCategory> chosen{{"phim-le", "/films/Tom & \"Jerry\" <1>"},
                                             {"phim bộ", "/phim/Hoạt hình"}};
    QString error;
    QVERIFY(categoryhistory::write(path, chosen, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The file holds one self-closing category per choice, indented by four spaces, with reserved
    // characters escaped as entities and non-ASCII kept as UTF-8.
    QCOMPARE(text,
             QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sourceFilm>\n"
                 "    <category id=\"phim-le\" folder=\"/films/Tom &amp; &quot;Jerry&quot; "
                 "&lt;1&gt;\"/>\n"
                 "    <category id=\"phim bộ\" folder=\"/phim/Hoạt hình\"/>\n</sourceFilm>\n"));
    const auto read = categoryhistory::read(path);
    QVERIFY(read.error.isEmpty());
    QCOMPARE(read.categories.size(), 2);
    QCOMPARE(read.categories.at(0).folder, chosen.at(0).folder);
    QCOMPARE(read.categories.at(1).id, chosen.at(1).id);
    QCOMPARE(read.categories.at(1).folder, chosen.at(1).folder);

    // No choice left: no file.
    QVERIFY(categoryhistory::write(path, {}, &error));
    QVERIFY(!QFile::exists(path));
    // A missing file reads as empty without an error and without openFailed.
    const auto none = categoryhistory::read(path);
    QVERIFY(none.categories.isEmpty() && none.error.isEmpty() && !none.openFailed);
}

void TestRssFeed::historyEdgeCases() {
    QTemporaryDir folder;
    const QString path = folder.filePath("h.tmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Category a has no folder attribute, b sits inside <x>, and the file stops inside c's
    // attributes.
    file.write("<?xml version=\"1.0\"?><sourceFilm><category id=\"a\"/>"
               "<x><category id=\"b\" folder=\"/b\"/></x><category id=\"c\" fol");
    file.close();
    const auto read = categoryhistory::read(path);
    // The break sets the error, while a (with an empty folder) and the nested b are still
    // returned; the unfinished c is not.
    QVERIFY(!read.error.isEmpty());
    QCOMPARE(read.categories.size(), 2);
    QCOMPARE(read.categories.at(0).id, QStringLiteral("a"));
    QVERIFY(read.categories.at(0).folder.isEmpty());
    QCOMPARE(read.categories.at(1).folder, QStringLiteral("/b"));

    // A write that cannot happen is reported.
    QString error;
    // The folder does not exist, so the write fails and must say why.
    QVERIFY(!categoryhistory::write(folder.filePath("missing/h.tmp"), {{"new", "/n"}}, &error));
    QVERIFY(!error.isEmpty());

    // Something that is no file in the way of the last unchoosing is kept aside whole.
    const QString blocked = folder.filePath("blocked.tmp");
    // A directory, with content, stands at the history path.
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    // The empty write still succeeds, because the directory is moved whole to the damaged-copy
    // path instead of being removed.
    QVERIFY2(categoryhistory::write(blocked, {}, &error), qPrintable(error));
    QVERIFY(!QFileInfo::exists(blocked));
    QVERIFY(QFileInfo(platform::damagedCopyPath(blocked) + "/inside").isDir());

    // A removal that fails says why (here: a folder its owner may not change), naming the
    // folder, as the box it reaches says it, and leaves the file.
    const QString locked = folder.filePath("locked");
    QVERIFY(QDir().mkpath(locked));
    const QString kept = locked + "/h.tmp";
    QVERIFY(categoryhistory::write(kept, {{"a", "/a"}}, &error));
    // The folder is left readable and searchable but not writable for its owner, so the file
    // inside cannot be removed.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    withFileModesInForce([&] {
        error.clear();
        QVERIFY(!categoryhistory::write(kept, {}, &error));
        // The message is the platform text for EACCES, naming the locked folder and not the file.
        QCOMPARE(error, platform::writeFailureText(EACCES, locked));
    });
    // Write permission is restored before QTemporaryDir cleans up, and the file is checked to be
    // still there.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner));
    QVERIFY(QFileInfo(kept).isFile());
}

void TestRssFeed::damagedHistoryIsKeptAside_data() {
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("unchooseAll");
    // The 0x01 byte is not allowed in XML, so reading stops after the first category with an
    // error.
    QTest::newRow("a bad byte, then a choice") << true << 1 << false;
    QTest::newRow("a bad byte, then the last unchoosing") << true << 1 << true;
    // A file its owner may only write cannot be opened: openFailed, no error text and no
    // categories.
    QTest::newRow("unreadable (mode 0200), then a choice") << false << 0 << false;
}

// A file that cannot be read whole (a bad byte loses every category after it) or at all is
// kept beside the new one before the next choice writes over it or removes it.
void TestRssFeed::damagedHistoryIsKeptAside() {
    QFETCH(bool, readable);
    QFETCH(int, read);
    QFETCH(bool, unchooseAll);
    QTemporaryDir folder;
    const QString path = folder.filePath("phimmot_rssCategoryHistory.tmp");
    // Category a comes before the bad byte and b after it, so one category survives a read.
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<sourceFilm>\n"
                               "    <category id=\"a\" folder=\"/a\"/>\n\x01"
                               "    <category id=\"b\" folder=\"/b\"/>\n</sourceFilm>\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damaged), qint64(damaged.size()));
    }
    // Mode 0200, write-only for the owner.
    if (!readable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const QList<AutoDownloadCategory> chosen =
        unchooseAll ? QList<AutoDownloadCategory>() : QList<AutoDownloadCategory>{{"c", "/c"}};
    withFileModesInForce([&] {
        const categoryhistory::ReadResult result = categoryhistory::read(path);
        QCOMPARE(result.openFailed, !readable);
        // An open failure leaves the error text empty, while a parse failure fills it.
        QCOMPARE(result.error.isEmpty(), !readable);
        QCOMPARE(result.categories.size(), read);
        QString error;
        QVERIFY2(categoryhistory::write(path, chosen, &error), qPrintable(error));
        // After the write the file reads cleanly with exactly the new choices; for an unchoose-all
        // the file is gone and reads as empty.
        const categoryhistory::ReadResult now = categoryhistory::read(path);
        QVERIFY(!now.openFailed && now.error.isEmpty());
        QCOMPARE(now.categories.size(), chosen.size());
    });
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the test checks for
    // failure here before comparing the copy.
    if (QTest::currentTestFailed())
        return;
    // The kept copy holds the damaged bytes unchanged.
    QCOMPARE(readAsOwner(platform::damagedCopyPath(path)), damaged);
}

QTEST_GUILESS_MAIN(TestRssFeed)
#include "test_rssfeed.moc"

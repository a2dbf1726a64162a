// The settings file's format on its own: values that would make the toolkit open a file
// read as unusable and stay as they are, and what the writer writes its reader reads back
// as written (sections and keys equal but for case are one, as the store matches them).
#include "platform/atomicfile.h"
#include "platform/settingsformat.h"
#include "platform/settingsstore.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A streamed value as the file holds it: the line of key "Stamp", as the writer writes it.
QByteArray asStored(const char* form, const QByteArray& stream) {
    const QString text = QLatin1String(form) +
                         QString::fromLatin1(stream.constData(), stream.size()) + QLatin1Char(')');
    const settingsformat::Map one{{"Stamp", settingsformat::Value{QStringList{text}, false}}};
    return settingsformat::text(one).mid(int(qstrlen("[General]\n")));
}

// A date and time in a zone of the given name, streamed as a settings value holds it.
QByteArray dateTimeInZone(const QString& zone) {
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << quint32(QMetaType::QDateTime) << quint8(0) << qint64(2460000) << quint32(0)
        << qint8(Qt::TimeZone) << zone;
    return asStored("@DateTime(", stream);
}

QByteArray streamedVariant(const QVariant& value, QDataStream::Version version) {
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setVersion(version);
    out << value;
    return stream;
}

// Runs `read` on a thread of its own while watching the FIFO: a reader opening it means the
// value made the toolkit open the file; the FIFO is then written to and closed, so that
// the blocked read returns. False when that happened or `read` never returned.
bool runsWithoutOpening(const QString& fifo, std::function<void()> read) {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread reader([&] {
        read();
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        doneChanged.notify_all();
    });
    bool opened = false;
    const QByteArray path = QFile::encodeName(fifo);
    std::unique_lock<std::mutex> lock(mutex);
    // The bound only keeps a run that hangs from hanging the suite.
    for (int round = 0; round < 3000 && !done; ++round) {
        if (doneChanged.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; }))
            break;
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) { // someone has it open for reading
            opened = true;
            ::close(fd); // the reader sees the end of the file
            doneChanged.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
            break;
        }
    }
    const bool returned = done;
    lock.unlock();
    if (returned)
        reader.join();
    else
        reader.detach(); // stuck where nothing more can be done for it
    return returned && !opened;
}

// A deterministic source of choices for the generated files.
class Choices {
public:
    explicit Choices(quint32 seed) : state(seed * 2654435761u + 1) {}
    int below(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(n));
    }
    template <class T, size_t N> const T& of(const T (&items)[N]) { return items[below(int(N))]; }

private:
    quint32 state;
};

// A settings file as people, QSettings and damage leave them: sections in several cases
// ("[%General]" too), escaped names, keys given twice, odd values, comments, junk lines.
QByteArray generatedFile(quint32 seed) {
    static const char* const sections[] = {
        "General", "general", "%General", "%GEneral", "%general",  "Foo",
        "foo",     "FOO",     "a%20b",    "A%20B",    "x\\y",      "X\\Y",
        "%U1ea3",  "%E9t%C9", "update",   "Update",   "%25general"};
    static const char* const keys[] = {
        "a",          "A",      "b",      "Key%20One", "key%20one",    "k\\sub",
        "K\\SUB",     "%U00e9", "%C9",    "x.y-z_1",   "Download_Dir", "download_dir",
        "general\\x", "Foo\\a", "FOO\\b", "status"};
    static const char* const values[] = {
        "plain",
        "",
        "  padded  ",
        "\"quoted, with a comma\"",
        "a, b ,c",
        "a,",
        ",b",
        "\\x1ea3\\t!",
        "\\101\\0",
        "one\\\ntwo",
        "x ; a comment",
        "@ByteArray(abc)",
        "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)",
        "@DateTime(xyz)",
        "@@at",
        "T\xe1\xba\xa3i v\xe1\xbb\x81",
        "\"a\"\"b\"",
        "say \\\"hi\\\" \\\\ there",
        "=eq",
        "\"multi\nline\"",
        "\"open",
        "@Rect(1 2 3 4)",
        "\"\", x",
        "\\x41\\x42, \"\\t\"",
    };
    static const char* const ends[] = {"\n", "\r\n", "\n\n"};
    Choices pick(seed);
    QByteArray file = pick.below(8) == 0 ? QByteArray("\xef\xbb\xbf") : QByteArray();
    const int lines = pick.below(30);
    for (int i = 0; i < lines; ++i) {
        const int kind = pick.below(20);
        if (kind < 4)
            file += QByteArray("[") + pick.of(sections) + "]";
        else if (kind == 4)
            file += "; a comment";
        else if (kind == 5)
            file += "a line without its sign";
        else
            file += QByteArray(pick.of(keys)) + (pick.below(2) ? "=" : " = ") + pick.of(values);
        file += pick.of(ends);
    }
    return file;
}

} // namespace

class TestSettingsFormat : public QObject {
    Q_OBJECT
private slots:
    void dateTimeReadsAsUnusableAndStays_data();
    void dateTimeReadsAsUnusableAndStays();
    void caseVariantsAreOneKey_data();
    void caseVariantsAreOneKey();
    void sectionsInSeveralCasesAreWrittenOnce();
    void mergedSectionsAreKeptAsideOnce();
    void writingWhatWasReadIsAFixedPoint();
};

void TestSettingsFormat::dateTimeReadsAsUnusableAndStays_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a zone named by a FIFO") << "fifo";
    QTest::newRow("a zone of a real name") << "Europe/Berlin";
    QTest::newRow("a local date and time") << "local";
    QTest::newRow("an offset from UTC") << "offset";
}

// The program keeps no date and time in its settings. One found there reads as missing
// (the key's fallback) without building its zone, whose name is a file name to the
// toolkit (a FIFO named so would block every start), and is written back as it stands.
void TestSettingsFormat::dateTimeReadsAsUnusableAndStays() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath("zone");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray stored;
    if (kind == "fifo") {
        // Zones are read from /usr/share/zoneinfo/<name>: climb back to the root.
        stored = dateTimeInZone("../../../../../../../.." + fifo);
    } else if (kind == "local") {
        const QDateTime local(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime);
        stored = asStored("@DateTime(", streamedVariant(local, QDataStream::Qt_5_6));
    } else if (kind == "offset") {
        const QDateTime offset(QDate(2024, 5, 1), QTime(12, 0), Qt::OffsetFromUTC, 7 * 3600);
        stored = asStored("@DateTime(", streamedVariant(offset, QDataStream::Qt_5_6));
    } else {
        stored = dateTimeInZone(kind);
    }
    const QString path = folder.filePath("Brisko Tool.conf");
    const QByteArray before = "[General]\nDownload_Dir=/home/u/d\n" + stored;
    QVERIFY(writeRaw(path, before));

    QString read;
    bool contained = false;
    QVERIFY2(runsWithoutOpening(fifo,
                                [&] {
                                    const SettingsStore store(path);
                                    read = store.text("Stamp", "fallback");
                                    contained = store.contains("stamp");
                                }),
             "reading the value opened the file its zone names");
    QCOMPARE(read, QString("fallback"));
    QVERIFY(contained);

    // Nothing was damaged: the next save writes it back byte for byte, and keeps no copy.
    SettingsStore store(path);
    QCOMPARE(store.text("download_dir"), QString("/home/u/d"));
    store.setValue("Upload_Dir", "/up");
    QString error;
    QVERIFY2(store.sync(&error), qPrintable(error));
    QCOMPARE(readAll(path), before + "Upload_Dir=/up\n");
    QVERIFY(!QFile::exists(platform::damagedCopyPath(path)));
}

void TestSettingsFormat::caseVariantsAreOneKey_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("keys"); // key=value, as read
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("[%General] in two cases") << QByteArray("[%General]\na=1\n[%GEneral]\nb=2\n")
                                             << QStringList{"General/a=1", "General/b=2"} << false
                                             << QByteArray("[%General]\na=1\nb=2\n");
    // As a change of the store would: the last value, under the first spelling.
    QTest::newRow("[%General] in two cases, one key in both")
        << QByteArray("[%GEneral]\na=1\n[%General]\nA=2\n") << QStringList{"General/a=2"} << true
        << QByteArray("[%General]\na=2\n");
    QTest::newRow("a section in three cases")
        << QByteArray("[Foo]\na=1\n[foo]\nA=2\nb=3\n[FOO]\nc=4\n")
        << QStringList{"Foo/a=2", "Foo/b=3", "Foo/c=4"} << true
        << QByteArray("[Foo]\na=2\nb=3\nc=4\n");
    QTest::newRow("a key in two cases")
        << QByteArray("Language=vi\nlanguage=en\n") << QStringList{"Language=en"} << true
        << QByteArray("[General]\nLanguage=en\n");
    QTest::newRow("a section named from [General]")
        << QByteArray("[General]\nfoo\\a=1\n[Foo]\nb=2\n") << QStringList{"foo/a=1", "foo/b=2"}
        << false << QByteArray("[foo]\na=1\nb=2\n");
    QTest::newRow("sections that only look alike stay apart")
        << QByteArray("[general]\na=1\n[%general]\na=2\n[%25general]\na=3\n")
        << QStringList{"%general/a=3", "General/a=2", "a=1"} << false
        << QByteArray("[General]\na=1\n\n[%25general]\na=3\n\n[%General]\na=2\n");
}

void TestSettingsFormat::caseVariantsAreOneKey() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, keys);
    QFETCH(bool, damaged);
    QFETCH(QByteArray, written);
    const settingsformat::Parsed parsed = settingsformat::parse(file);
    QStringList read;
    for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it)
        read << it.key() + '=' + it.value().texts.join(',');
    QCOMPARE(read, keys);
    QCOMPARE(parsed.damaged, damaged);
    QCOMPARE(settingsformat::text(parsed.values), written);
}

// The store changes keys one by one and may leave a section in several cases: each is
// written once, where its first name falls.
void TestSettingsFormat::sectionsInSeveralCasesAreWrittenOnce() {
    const auto text = [](const char* t) { return settingsformat::Value{QStringList{t}, false}; };
    const settingsformat::Map built{{"foo/b", text("2")},
                                    {"Foo/a", text("1")},
                                    {"GENERAL/x", text("3")},
                                    {"general/y", text("4")}};
    const QByteArray written = settingsformat::text(built);
    QCOMPARE(written, QByteArray("[Foo]\na=1\nb=2\n\n[%General]\nx=3\ny=4\n"));
    const settingsformat::Parsed back = settingsformat::parse(written);
    QVERIFY(!back.damaged);
    QCOMPARE(back.values.keys(), QStringList({"Foo/a", "Foo/b", "General/x", "General/y"}));
}

// "[%General]" and "[%GEneral]" holding one key made a file that every start called
// damaged, keeping one more copy of it each time. The first start keeps one copy of what
// it merged; the starts after it find a sound file.
void TestSettingsFormat::mergedSectionsAreKeptAsideOnce() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("Brisko Tool.conf");
    const QByteArray original = "[%General]\nx=1\n\n[%GEneral]\nx=2\n";
    QVERIFY(writeRaw(path, original));
    const QString copy = platform::damagedCopyPath(path);
    for (int start = 0; start < 3; ++start) {
        // Another start reads the file anew: its time says it changed.
        const timeval times[2] = {{1000000 + start, 0}, {1000000 + start, 0}};
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
        SettingsStore store(path);
        QCOMPARE(store.text("general/X"), QString("2"));
        store.setValue("Start", start);
        QString error;
        QVERIFY2(store.sync(&error), qPrintable(error));
        QCOMPARE(readAll(copy), original);
        QVERIFY2(!QFile::exists(copy + ".1"), qPrintable(QString::number(start)));
    }
    QCOMPARE(readAll(path), QByteArray("[General]\nStart=2\n\n[%General]\nx=2\n"));
}

// Whatever file the reader was given, what the writer makes of it reads back as the same
// values, with nothing damaged, and is written again byte for byte as it was.
void TestSettingsFormat::writingWhatWasReadIsAFixedPoint() {
    for (quint32 seed = 0; seed < 400; ++seed) {
        const QByteArray file = generatedFile(seed);
        const settingsformat::Parsed first = settingsformat::parse(file);
        const QByteArray written = settingsformat::text(first.values);
        const settingsformat::Parsed again = settingsformat::parse(written);
        const QByteArray rewritten = settingsformat::text(again.values);
        const QByteArray shown = "seed " + QByteArray::number(seed) + "\n" + file + "\n---\n" +
                                 written + "\n---\n" + rewritten;
        QVERIFY2(!again.damaged, shown.constData());
        QVERIFY2(again.values == first.values, shown.constData());
        QVERIFY2(rewritten == written, shown.constData());
    }
}

QTEST_GUILESS_MAIN(TestSettingsFormat)
#include "test_settingsformat.moc"

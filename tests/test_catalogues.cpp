// The catalogues hold every text the sources mark for translation: the scan that refreshes
// them sees every marked text, however its call is laid out, and finds none they lack.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cctype>
#include <optional>

namespace {

// "context | source" of each message a catalogue holds, the obsolete ones left out.
QSet<QString> messagesOf(const QString& path) {
    QSet<QString> found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QStringLiteral("type"));
            if (type != QLatin1String("vanished") && type != QLatin1String("obsolete"))
                found.insert(context + QStringLiteral(" | ") + source);
        }
    }
    return found;
}

// The arguments of the scan that refreshes the catalogues; with the places of the texts it
// finds when `located`.
QStringList scanArguments(bool located = false) {
    QStringList arguments = QStringLiteral(BRISKO_LUPDATE_ARGS).split(QLatin1Char('|'));
    if (located) {
        // A "none" anywhere wins over a later choice.
        const int none = arguments.indexOf(QStringLiteral("-locations"));
        if (none >= 0)
            arguments.erase(arguments.begin() + none, arguments.begin() + none + 2);
        arguments << QStringLiteral("-locations") << QStringLiteral("absolute");
    }
    return arguments;
}

// Runs the scan with `arguments` from the source folder; its output when it failed.
QString runScan(const QStringList& arguments) {
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(BRISKO_SOURCE_DIR));
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(BRISKO_LUPDATE), arguments);
    if (!lupdate.waitForFinished(300000))
        return QStringLiteral("the scan did not end");
    const QByteArray said = lupdate.readAll();
    if (lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        return QString::fromUtf8(said) + QStringLiteral(" (the scan failed)");
    return QString();
}

// A text marked for translation where the sources mark it: the line of the call's name, its
// context (empty for tr(), whose context is the class the scan finds) and the text.
struct Marked {
    QString file;
    int line = 0;
    QString context;
    QString source;
    QString key() const {
        return QStringLiteral("%1:%2: %3 | %4").arg(file).arg(line).arg(context, source);
    }
};

// Reads C++ source as far as the translation calls need: comments, literals, names and the
// parentheses and commas around the arguments.
class SourceReader {
public:
    explicit SourceReader(QByteArray text) : s(std::move(text)) {}

    // The calls that mark a text with literal arguments, nested ones included.
    QList<Marked> marked(const QString& file) {
        QList<Marked> found;
        while (i < s.size()) {
            if (skipSpaceOrComment() || skipNumber() || skipLiteral())
                continue;
            if (!isNameStart(s[i])) {
                ++i;
                continue;
            }
            const int line = this->line;
            const QByteArray name = readName();
            const int textArgument = textArgumentOf(name);
            if (textArgument < 0)
                continue;
            SourceReader call(*this); // reads ahead; the scan goes on inside the call
            const QList<std::optional<QByteArray>> arguments = call.readArguments();
            if (arguments.size() <= textArgument || !arguments[textArgument])
                continue;
            if (textArgument == 1 && !arguments[0])
                continue;
            found << Marked{file, line,
                            textArgument == 1 ? QString::fromUtf8(*arguments[0]) : QString(),
                            QString::fromUtf8(*arguments[textArgument])};
        }
        return found;
    }

private:
    // Which argument of a call of this name is the marked text (after its context when 1);
    // -1 for names that mark nothing.
    static int textArgumentOf(const QByteArray& name) {
        static const QSet<QByteArray> inClass{"tr", "trUtf8", "QT_TR_NOOP", "QT_TR_NOOP_UTF8",
                                              "QT_TR_N_NOOP"};
        static const QSet<QByteArray> withContext{
            "translate",           "QT_TRANSLATE_NOOP",    "QT_TRANSLATE_NOOP3",
            "QT_TRANSLATE_N_NOOP", "QT_TRANSLATE_N_NOOP3", "QT_TRANSLATE_NOOP_UTF8"};
        if (inClass.contains(name))
            return 0;
        return withContext.contains(name) ? 1 : -1;
    }
    static bool isNameStart(char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    }
    static bool isNamePart(char c) {
        return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
    }

    char at(int k) const { return k < s.size() ? s[k] : '\0'; }
    void step() {
        if (s[i] == '\n')
            ++line;
        ++i;
    }

    bool skipSpaceOrComment() {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            step();
            return true;
        }
        if (s[i] == '/' && at(i + 1) == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            return true;
        }
        if (s[i] == '/' && at(i + 1) == '*') {
            i += 2;
            while (i < s.size() && !(s[i] == '*' && at(i + 1) == '/'))
                step();
            i = std::min(i + 2, int(s.size()));
            return true;
        }
        return false;
    }

    // A number at the cursor, passed over: what the compiler's first reading takes as one
    // (digits, letters, dots, an exponent's sign, and a ' between them, which separates
    // digits and starts no character literal).
    bool skipNumber() {
        const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)); };
        if (!(digit(s[i]) || (s[i] == '.' && digit(at(i + 1)))) || (i > 0 && isNamePart(s[i - 1])))
            return false;
        ++i;
        while (i < s.size()) {
            const char c = s[i];
            const bool exponent = c == 'e' || c == 'E' || c == 'p' || c == 'P';
            if (exponent && (at(i + 1) == '+' || at(i + 1) == '-'))
                i += 2;
            else if (isNamePart(c) || c == '.')
                ++i;
            else if (c == '\'' && isNamePart(at(i + 1)))
                i += 2;
            else
                break;
        }
        return true;
    }

    // A string or character literal (prefixes included) at the cursor, passed over.
    bool skipLiteral() { return readLiteral().has_value(); }

    // The bytes a string literal at the cursor stands for, passed over; nothing (and the
    // cursor where it was) when none starts there. A character literal is passed over
    // and reads as empty.
    std::optional<QByteArray> readLiteral() {
        int k = i;
        while (k < s.size() && (s[k] == 'u' || s[k] == '8' || s[k] == 'U' || s[k] == 'L'))
            ++k;
        const bool raw = at(k) == 'R' && at(k + 1) == '"';
        if (raw)
            ++k;
        if (at(k) != '"' && at(k) != '\'')
            return std::nullopt;
        if (k > i && isNamePart(at(i - 1)))
            return std::nullopt; // the end of a name, not a prefix
        while (i < k)
            step();
        return raw ? readRaw() : readQuoted();
    }

    QByteArray readRaw() {
        step(); // "
        const int open = s.indexOf('(', i);
        const QByteArray end = ')' + s.mid(i, open - i) + '"';
        while (i <= open)
            step();
        const int close = s.indexOf(end, i);
        const QByteArray text = s.mid(i, close - i);
        while (i < close + end.size())
            step();
        return text;
    }

    QByteArray readQuoted() {
        const char quote = s[i];
        step();
        QByteArray text;
        while (i < s.size() && s[i] != quote) {
            if (s[i] != '\\') {
                text += s[i];
                step();
                continue;
            }
            ++i;
            text += readEscape();
        }
        step();
        return quote == '"' ? text : QByteArray();
    }

    // The bytes of the escape after a backslash, passed over.
    QByteArray readEscape() {
        static const QHash<char, char> simple{{'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},
                                              {'b', '\b'}, {'f', '\f'},  {'v', '\v'}, {'\\', '\\'},
                                              {'"', '"'},  {'\'', '\''}, {'?', '?'}};
        // Up to `most` digits of `base`.
        auto number = [this](int most, int base) {
            const int start = i;
            while (i - start < most && i < s.size() &&
                   (base == 16 ? std::isxdigit(static_cast<unsigned char>(s[i]))
                               : s[i] >= '0' && s[i] <= '7'))
                ++i;
            return s.mid(start, i - start).toUInt(nullptr, base);
        };
        const char c = s[i];
        if (c == '\n') { // a line continued
            step();
            return QByteArray();
        }
        if (c >= '0' && c <= '7')
            return QByteArray(1, char(number(3, 8)));
        ++i;
        if (simple.contains(c))
            return QByteArray(1, simple.value(c));
        if (c == 'x')
            return QByteArray(1, char(number(2, 16)));
        if (c == 'u' || c == 'U') {
            const char32_t point = number(c == 'u' ? 4 : 8, 16);
            return QString::fromUcs4(&point, 1).toUtf8();
        }
        return QByteArray(1, c);
    }

    QByteArray readName() {
        const int start = i;
        while (i < s.size() && isNamePart(s[i]))
            ++i;
        return s.mid(start, i - start);
    }

    // The arguments of a call whose name was just read: for each, the text of the string
    // literals it consists of, joined, or nothing when it is anything else. Empty when no
    // call follows.
    QList<std::optional<QByteArray>> readArguments() {
        while (i < s.size() && skipSpaceOrComment()) {
        }
        if (at(i) != '(')
            return {};
        ++i;
        QList<std::optional<QByteArray>> arguments;
        std::optional<QByteArray> text = QByteArray();
        bool empty = true;
        int depth = 0;
        while (i < s.size()) {
            if (skipSpaceOrComment())
                continue;
            if (skipNumber()) {
                text.reset();
                empty = false;
                continue;
            }
            if (const auto literal = readLiteral()) {
                if (text)
                    *text += *literal;
                empty = false;
                continue;
            }
            const char c = s[i++];
            if (depth == 0 && (c == ',' || c == ')')) {
                arguments << (empty ? std::nullopt : text);
                if (c == ')')
                    return arguments;
                text = QByteArray();
                empty = true;
                continue;
            }
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}')
                --depth;
            text.reset();
            empty = false;
        }
        return arguments;
    }

    QByteArray s;
    int i = 0;
    int line = 1;
};

// The C++ files among the scan's arguments (files, and the folders it reads whole) but the
// folder of the includes.
QStringList sourceFiles(const QStringList& arguments) {
    static const QStringList kinds{"*.c", "*.cc", "*.cpp", "*.cxx",
                                   "*.h", "*.hh", "*.hpp", "*.hxx"};
    const QDir from(QStringLiteral(BRISKO_SOURCE_DIR));
    QStringList files;
    for (int k = 0; k < arguments.size(); ++k) {
        const QFileInfo info(from, arguments[k]);
        if (arguments[k].startsWith(QLatin1Char('-')) || !info.exists() ||
            (k > 0 && arguments[k - 1] == QLatin1String("-I")))
            continue;
        if (info.isFile()) {
            files << info.canonicalFilePath();
            continue;
        }
        QDirIterator found(info.filePath(), kinds, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << QFileInfo(found.next()).canonicalFilePath();
    }
    files.sort();
    return files;
}

// "file:line: context | source" of each text the scan found where it found it, and the
// same with an empty context, against which the calls whose context is their class match.
QSet<QString> scannedIn(const QString& catalogue) {
    QSet<QString> found;
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    const QDir folder = QFileInfo(catalogue).dir();
    QXmlStreamReader xml(&file);
    QString context;
    QList<QPair<QString, int>> locations;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            locations.clear();
        } else if (xml.name() == QLatin1String("location")) {
            const QString path = folder.absoluteFilePath(
                xml.attributes().value(QStringLiteral("filename")).toString());
            locations << qMakePair(QFileInfo(path).canonicalFilePath(),
                                   xml.attributes().value(QStringLiteral("line")).toInt());
        } else if (xml.name() == QLatin1String("source")) {
            const QString source = xml.readElementText();
            for (const auto& at : qAsConst(locations)) {
                found.insert(Marked{at.first, at.second, context, source}.key());
                found.insert(Marked{at.first, at.second, QString(), source}.key());
            }
        }
    }
    return found;
}

// The texts that the sources the scan reads with `arguments` mark and that it did not find
// at their call, "path:line: context | source" with the path from `root`; the scan's output
// alone when it failed. `marked` counts the texts marked.
QStringList unseenBy(QStringList arguments, const QString& root, int& marked) {
    QTemporaryDir folder;
    const QString catalogue = folder.filePath(QStringLiteral("scanned.ts"));
    const QStringList files = sourceFiles(arguments);
    const QString failure = runScan(arguments << QStringLiteral("-ts") << catalogue);
    if (!failure.isEmpty())
        return {failure};
    const QSet<QString> scanned = scannedIn(catalogue);
    const QDir from(QFileInfo(root).canonicalFilePath());
    QStringList unseen;
    marked = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {path + QStringLiteral(" cannot be read")};
        for (Marked text : SourceReader(file.readAll()).marked(path)) {
            ++marked;
            if (scanned.contains(text.key()))
                continue;
            text.file = from.relativeFilePath(text.file);
            unseen << text.key();
        }
    }
    return unseen;
}

} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void sourcesAreReadAsTheCompilerReadsThem_data();
    void sourcesAreReadAsTheCompilerReadsThem();
    void scanSeesEveryMarkedText();
    void textsTheScanPassesOverAreNamed();
    void everyMarkedTextIsInTheCatalogues();
};

void TestCatalogues::sourcesAreReadAsTheCompilerReadsThem_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("marked"); // "line: context | source"
    QTest::newRow("one line") << QByteArray("x = tr(\"Tải\");") << QStringList{"1:  | Tải"};
    QTest::newRow("split over lines")
        << QByteArray("QCoreApplication::translate(\n  \"Ctx\",\n  \"Thư mục\");")
        << QStringList{"1: Ctx | Thư mục"};
    QTest::newRow("nested, the outer call's text not a literal")
        << QByteArray("QCoreApplication::translate(\"A\",\n QT_TRANSLATE_NOOP(\"A\",\n \"B\"))")
        << QStringList{"2: A | B"};
    QTest::newRow("joined literals and escapes")
        << QByteArray("QT_TR_NOOP(\"a\\\"b\\n\" \"c\\x41\\101\\u00e9\")")
        << QStringList{"1:  | a\"b\ncAAé"};
    QTest::newRow("raw literal") << QByteArray("tr(R\"x(a\"b\n)x\")")
                                 << QStringList{"1:  | a\"b\n"};
    QTest::newRow("comments, literals and other names mark nothing")
        << QByteArray("// tr(\"a\")\n/* tr(\"b\")\n */ s = \"tr(\\\"c\\\")\"; str(\"d\"); "
                      "attr(\"e\"); c = '\"'; tr(\"f\");")
        << QStringList{"3:  | f"};
    // Their ' starts no character literal.
    QTest::newRow("numbers with digit separators")
        << QByteArray("n = 1'000; tr(\"a\"); x = 0x1'Fp+1'0 + .5'0; tr(\"b\", 1'0); c = 'x'; "
                      "tr(\"c\");")
        << QStringList{"1:  | a", "1:  | b", "1:  | c"};
    QTest::newRow("texts that are not literals")
        << QByteArray("tr(name); translate(context, \"a\"); tr(\"a\" + b); painter.translate(1, "
                      "2); tr(\"g\", \"comment\");")
        << QStringList{"1:  | g"};
}

// The reader below finds each marked text, on the line of its call, as the compiler reads it.
void TestCatalogues::sourcesAreReadAsTheCompilerReadsThem() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, marked);
    QStringList found;
    for (const Marked& text : SourceReader(source).marked(QString()))
        found << QStringLiteral("%1: %2 | %3").arg(text.line).arg(text.context, text.source);
    QCOMPARE(found, marked);
}

// The scan that refreshes the catalogues finds every text that the sources mark, at the
// call that marks it: one it cannot read there (a marked text inside another call, say) is
// in no catalogue.
void TestCatalogues::scanSeesEveryMarkedText() {
    int marked = 0;
    const QStringList unseen = unseenBy(scanArguments(true), BRISKO_SOURCE_DIR, marked);
    qInfo("%d marked texts", marked);
    QVERIFY(marked > 300);
    QVERIFY2(unseen.isEmpty(), qUtf8Printable(QStringLiteral("the scan does not see: ") +
                                              unseen.join(QStringLiteral("; "))));
}

// The check above names a text that the scan passes over, and no other.
void TestCatalogues::textsTheScanPassesOverAreNamed() {
    QTemporaryDir folder;
    QFile source(folder.filePath(QStringLiteral("marks.cpp")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("#include <QCoreApplication>\n"
                 "constexpr int kThousand = 1'000;\n"
                 "QString seen() { return QCoreApplication::translate(\"QApplication\",\n"
                 "                                                    \"Thấy\"); }\n"
                 "QString passed() {\n"
                 "    return QCoreApplication::translate(\"QApplication\",\n"
                 "        QT_TRANSLATE_NOOP(\"QApplication\", \"Bỏ qua\"));\n"
                 "}\n");
    source.close();
    int marked = 0;
    const QStringList unseen =
        unseenBy({QStringLiteral("-locations"), QStringLiteral("absolute"), folder.path()},
                 folder.path(), marked);
    QCOMPARE(marked, 2);
    QCOMPARE(unseen, QStringList{"marks.cpp:7: QApplication | Bỏ qua"});
}

// The scans that refresh the catalogues find no text the program marks that they lack: a
// text that nobody added would show untranslated. Each catalogue's scan also reads the list
// of the toolkit's texts it carries, where it has one (lang/CMakeLists.txt).
void TestCatalogues::everyMarkedTextIsInTheCatalogues() {
    QTemporaryDir copies;
    QVERIFY(copies.isValid());
    for (const char* language : {"vi", "en", "ja"}) {
        const QString name = QStringLiteral("brisko_%1.ts").arg(QLatin1String(language));
        const QString kept = QStringLiteral(BRISKO_SOURCE_DIR "/lang/") + name;
        QVERIFY(QFile::copy(kept, copies.filePath(name)));
        QStringList arguments;
        const QString toolkit = QStringLiteral(BRISKO_SOURCE_DIR "/lang/toolkittexts_%1.cpp")
                                    .arg(QLatin1String(language));
        if (QFile::exists(toolkit))
            arguments << toolkit;
        arguments << QStringLiteral("-ts") << copies.filePath(name);
        const QString failure = runScan(scanArguments() + arguments);
        QVERIFY2(failure.isEmpty(), qUtf8Printable(failure));
        const QSet<QString> held = messagesOf(kept);
        QVERIFY(!held.isEmpty());
        QStringList missing = (messagesOf(copies.filePath(name)) - held).values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qUtf8Printable(name + QStringLiteral(" lacks: ") +
                                                   missing.join(QStringLiteral("; "))));
    }
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "test_catalogues.moc"

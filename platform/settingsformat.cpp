/*
 * Reads and writes the settings file's INI text. parse walks the bytes one logical line at a time
 * with readLine, turns each section header into a "name/" prefix, unescapes keys with unescapeKey,
 * gives keys equal but for case their first spelling through Spellings, and decodes each value
 * with ValueReader into a Value (texts plus a list flag) stored in the Map. Anything irregular
 * sets Parsed::damaged, but reading goes on and keeps what it can. text goes the other way: it
 * groups keys by section, merges sections equal but for case, and writes headers, keys through
 * escapeKey and values through escapeText, so that parse reads back the same keys and texts.
 */
#include "platform/settingsformat.h"

#include <QHash>
#include <QVector>

#include <cstring>

// The reading follows QSettings' own INI reader step by step (its line rules, its escapes,
// its lists), so that a file means here what it means to every other reader of it; the
// writing is what QSettings writes for the same values, without a text codec, lines ended
// by "\n".

namespace settingsformat {

namespace {

// Upper-case digits indexed by value 0 to 15; number() turns a hex character back into its value
// by its position here.
const char kHexDigits[] = "0123456789ABCDEF";

// Line ends count as blanks, so the blank lines before a line are skipped with the spaces.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The only bytes readLine has to look at; the inner scan passes over every other byte.
bool isSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// Takes a uint so that escapeText can pass a UTF-16 code unit; anything above 'f' is false.
bool isHexDigit(uint c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One logical line: a key line, a section line, or nothing when only blanks and comments
// were left. A quoted text may run over line ends, and a backslash joins two lines.
struct Line {
    // Offsets into the whole file's bytes, not into the line.
    int start = 0;
    int length = 0;
    // Offset of the first '=' outside quotes, or -1 when there is none, which parse counts as
    // damage.
    int equals = -1;
    // Set when a line end fell inside quotes; quoteOpen is set when the line ended with a quote
    // still open. parse counts either as damage.
    bool quoteSpansLines = false;
    bool quoteOpen = false;
};

// Returns false once only blanks and comments are left. pos is left on the byte that ended the
// line, not after it, so the next call skips it as a blank or, for ';', as a comment: "a=1;x"
// gives the line "a=1", then ";x" is dropped.
bool readLine(const QByteArray& data, int& pos, Line& line) {
    const int size = data.size();
    bool inQuotes = false;
    line = Line();
    int start = pos;
    while (start < size && isSpace(data.at(start)))
        ++start;
    int i = start;
    while (i < size) {
        char ch = data.at(i);
        while (!isSpecial(ch)) {
            if (++i == size)
                break;
            ch = data.at(i);
        }
        if (i == size)
            break;
        // i now points past ch, so ch's own offset is i - 1.
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            } else {
                line.quoteSpansLines = true;
            }
        } else if (ch == '\\') {
            // A backslash takes the next byte with it, so an escaped quote, '=', ';' or line end
            // does not count; a backslash before "\n\r" or "\r\n" swallows both bytes, joining the
            // two lines.
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';': a comment when it starts the line, else the end of the line
            // A ';' first on the line starts a comment: the rest of that line and the blanks after
            // it are skipped, and the line starts again there, so "; note\nk=1" gives the line
            // "k=1".
            if (i == start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isSpace(data.at(i)))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                // Left on the ';' so the next call reads what follows it as a comment.
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    line.quoteOpen = inQuotes;
    return line.length > 0;
}

// Turns a backslash back into '/', "%XX" into a character of two hex digits and "%UXXXX" into one
// of four; a '%' without enough valid digits, or last in the range, stays as it is. Example:
// "a%20b" reads "a b", "%U20AC" reads the euro sign. Other bytes are taken as Latin-1.
QString unescapeKey(const QByteArray& key, int from, int to) {
    QString result;
    result.reserve(to - from);
    int i = from;
    while (i < to) {
        int ch = uchar(key.at(i));
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int digits = 2;
        int first = i + 1;
        if (key.at(i + 1) == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        if (first + digits <= to)
            ch = key.mid(first, digits).toInt(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ch);
        i = first + digits;
    }
    return result;
}

// Drops trailing spaces and tabs, but never at or below limit, so characters that came from
// escapes or quotes stay. Example: "a\t " read with an escaped tab gives current "a\t " and limit
// 2; only the space goes.
void chopTrailingSpaces(QString& text, int limit) {
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

// Returns 0 for every other character, including '0' and 'x', which normal() then treats as
// numeric escapes.
char escapeCode(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// The value of a key line: its escapes, quotes and list commas, as QSettings reads them.
class ValueReader {
public:
    // Reads bytes [from, to), the text after '=' up to the line's end. bytes is held by reference
    // and must outlive the reader; utf8 selects how plain runs are decoded.
    ValueReader(const QByteArray& bytes, int from, int to, bool utf8)
        : str(bytes), i(from), to(to), utf8(utf8) {}

    // Runs the states until End. A comma outside quotes makes the value a list: "a, b" gives {"a",
    // "b"}, "a," gives {"a", ""}, while "\"a, b\"" stays one text.
    Value read() {
        State state = SkipSpaces;
        while (state != End) {
            switch (state) {
            case SkipSpaces:
                while (i < to && (str.at(i) == ' ' || str.at(i) == '\t'))
                    ++i;
                state = enterNormal();
                break;
            case Normal:
                state = normal();
                break;
            case HexEscape:
                state = number(16);
                break;
            case OctEscape:
                state = number(8);
                break;
            case End:
                break;
            }
        }
        if (isList) {
            items.append(current);
            return Value{items, true};
        }
        return Value{QStringList{current}, false};
    }

private:
    enum State { SkipSpaces, Normal, HexEscape, OctEscape, End };

    // Whatever is in current so far is never chopped as trailing blanks, which keeps escaped
    // blanks and quoted text.
    State enterNormal() {
        chopLimit = current.size();
        return Normal;
    }

    State normal() {
        while (i < to) {
            switch (str.at(i)) {
            case '\\': {
                ++i;
                if (i >= to)
                    return End;
                const char ch = str.at(i++);
                if (const char code = escapeCode(ch)) {
                    current += QLatin1Char(code);
                    return enterNormal();
                }
                // "\x" with no hex digit after it adds nothing.
                if (ch == 'x') {
                    escapeValue = 0;
                    if (i >= to)
                        return End;
                    if (isHexDigit(uchar(str.at(i))))
                        return HexEscape;
                } else if (ch >= '0' && ch <= '7') {
                    // The first octal digit is already consumed, so it starts the value; number(8)
                    // adds the rest.
                    escapeValue = uint(ch - '0');
                    return OctEscape;
                } else if (ch == '\n' || ch == '\r') {
                    if (i < to) {
                        const char next = str.at(i);
                        if ((next == '\n' || next == '\r') && next != ch)
                            ++i;
                    }
                }
                // Any other escaped character is left out.
                chopLimit = current.size();
                break;
            }
            case '"':
                ++i;
                currentQuoted = true;
                // A closing quote goes to SkipSpaces, so blanks after it are dropped, and the
                // quoted text is kept from chopping.
                inQuotes = !inQuotes;
                if (!inQuotes)
                    return SkipSpaces;
                break;
            // Outside quotes a comma ends one list item; the first comma turns the value into a
            // list.
            case ',':
                if (!inQuotes) {
                    if (!currentQuoted)
                        chopTrailingSpaces(current, chopLimit);
                    if (!isList) {
                        isList = true;
                        items.clear();
                    }
                    items.append(current);
                    current.clear();
                    currentQuoted = false;
                    ++i;
                    return SkipSpaces;
                }
                appendRun();
                break;
            default:
                appendRun();
                break;
            }
        }
        if (!currentQuoted)
            chopTrailingSpaces(current, chopLimit);
        return End;
    }

    // Plain characters up to the next one that means something.
    void appendRun() {
        // Starting at i + 1 takes the current character even when it is a comma inside quotes.
        int j = i + 1;
        while (j < to) {
            const char ch = str.at(j);
            if (ch == '\\' || ch == '"' || ch == ',')
                break;
            ++j;
        }
        if (utf8)
            current += QString::fromUtf8(str.constData() + i, j - i);
        else
            current += QLatin1String(str.constData() + i, j - i);
        i = j;
    }

    // Adds digits until a non-digit or the end of the range, with no limit on their count.
    // Example: "\x41" and "\101" both give 'A'.
    State number(int base) {
        for (;;) {
            if (i >= to) {
                current += QChar(escapeValue);
                return End;
            }
            char ch = str.at(i);
            int digit = -1;
            if (base == 16) {
                if (ch >= 'a')
                    ch = char(ch - ('a' - 'A'));
                if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))
                    digit = int(strchr(kHexDigits, ch) - kHexDigits);
            } else if (ch >= '0' && ch <= '7') {
                digit = ch - '0';
            }
            if (digit < 0) {
                current += QChar(escapeValue);
                return enterNormal();
            }
            escapeValue = escapeValue * uint(base) + uint(digit);
            ++i;
        }
    }

    const QByteArray& str;
    int i;
    const int to;
    const bool utf8;
    QString current;
    QStringList items;
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    int chopLimit = 0;
    uint escapeValue = 0;
};

// The reverse of unescapeKey: '/' becomes a backslash, letters, digits, '_', '-' and '.' stay,
// other characters up to 0xFF become "%XX" and the rest "%UXXXX", all upper case. Example: "a b"
// gives "a%20b".
void escapeKey(const QString& key, QByteArray& result) {
    for (const QChar qc : key) {
        uint ch = qc.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            char code[4];
            for (int k = 3; k >= 0; --k) {
                code[k] = kHexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(code, 4);
        }
    }
}

// Appends one text to result. Control and non-ASCII characters become "\x" with lower-case hex
// digits.
void escapeText(const QString& text, QByteArray& result) {
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const int startPos = result.size();
    for (const QChar qc : text) {
        const uint ch = qc.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // After a numeric escape a digit would be read as part of it.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }
    // The check uses the written bytes from startPos, so a leading or trailing space in the text
    // makes it quoted; unquoted, the reader would drop such blanks.
    if (needsQuotes || (startPos < result.size() &&
                        (result.at(startPos) == ' ' || result.at(result.size() - 1) == ' '))) {
        result.insert(startPos, '"');
        result += '"';
    }
}

// Keys as the store matches them, without regard to case: a key, and its section, keep
// the spelling they were first seen with.
class Spellings {
public:
    // The key's section is given its first-seen spelling, then the whole key is: after "Net/Port",
    // "NET/port" maps to "Net/Port".
    QString of(const QString& key) {
        QString spelled = key;
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash != -1)
            spelled.replace(0, slash, sectionOf(key.left(slash)));
        return first(keys, spelled);
    }

private:
    QString sectionOf(const QString& section) {
        // Written "[%General]" whatever its case, which reads as "General".
        if (section.toCaseFolded() == QLatin1String("general"))
            return QStringLiteral("General");
        return first(sections, section);
    }
    // Stores the spelling under its case-folded form on first sight and returns the stored
    // spelling from then on.
    static QString first(QHash<QString, QString>& seen, const QString& spelling) {
        const QString folded = spelling.toCaseFolded();
        auto it = seen.constFind(folded);
        if (it == seen.cend())
            it = seen.insert(folded, spelling);
        return *it;
    }

    // Both map case-folded names to the first spelling; one Spellings lives for one parse.
    QHash<QString, QString> sections;
    QHash<QString, QString> keys;
};

} // namespace

// Drops empty parts: "/a//b/" gives "a/b".
QString normalizedKey(const QString& key) {
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Exact match first; otherwise a scan in the map's order returns the first key equal but for case.
Map::const_iterator findKey(const Map& values, const QString& key) {
    auto it = values.constFind(key);
    if (it != values.cend())
        return it;
    for (it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it;
    }
    return values.cend();
}

Parsed parse(const QByteArray& bytes) {
    Parsed parsed;
    int pos = 0;
    bool utf8 = false;
    // A UTF-8 byte order mark makes value text decode as UTF-8; keys and section names are still
    // read byte by byte.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        utf8 = true;
        pos = 3;
    }
    if (bytes.contains('\0'))
        parsed.damaged = true;
    // An empty file, or one holding only the byte order mark, is not damaged.
    if (bytes.size() > pos && bytes.back() != '\n' && bytes.back() != '\r')
        parsed.damaged = true; // the last line was cut
    QString section;           // "" for [General], else the name and "/"
    Spellings spellings;
    Line line;
    while (readLine(bytes, pos, line)) {
        if (line.quoteSpansLines || line.quoteOpen)
            parsed.damaged = true;
        // A header without ']' on its line is damaged, and the rest of the line is taken as its
        // name.
        if (bytes.at(line.start) == '[') {
            const int close = bytes.indexOf(']', line.start);
            QByteArray name;
            if (close == -1 || close >= line.start + line.length) {
                parsed.damaged = true;
                name = bytes.mid(line.start + 1, line.length - 1);
            } else {
                name = bytes.mid(line.start + 1, close - line.start - 1);
            }
            name = name.trimmed();
            // "[General]" in any case means no section.
            if (qstricmp(name.constData(), "general") == 0) {
                section.clear();
                continue;
            }
            // "[%General]" is the section named by the text after the '%', as written.
            if (qstricmp(name.constData(), "%general") == 0)
                section = QLatin1String(name.constData() + 1);
            else
                section = unescapeKey(name, 0, name.size());
            section += QLatin1Char('/');
            continue;
        }
        if (line.equals == -1) {
            parsed.damaged = true;
            continue;
        }
        // Blanks before '=' are not part of the key; those before the key were skipped by
        // readLine.
        int keyEnd = line.equals;
        while (keyEnd > line.start && (bytes.at(keyEnd - 1) == ' ' || bytes.at(keyEnd - 1) == '\t'))
            --keyEnd;
        const QString name = unescapeKey(bytes, line.start, keyEnd);
        const QString key = normalizedKey(section + name);
        // Example: "=1" has no name; "/=1" leaves no key once normalized.
        if (name.isEmpty() || key.isEmpty()) {
            parsed.damaged = true;
            continue;
        }
        // A key normalizedKey changed, such as "a//b", is kept as "a/b" but counts as damage.
        if (key != section + name)
            parsed.damaged = true;
        // A key given twice keeps its last value, under its first spelling, as a change of
        // the store would; the other value is lost when the file is written again.
        const QString kept = spellings.of(key);
        if (parsed.values.contains(kept))
            parsed.damaged = true;
        parsed.values.insert(
            kept, ValueReader(bytes, line.equals + 1, line.start + line.length, utf8).read());
    }
    return parsed;
}

QByteArray text(const Map& values) {
    // Sections in name order, [General] (no section) first; keys in name order within.
    using Keys = QMap<QString, const Value*>;
    // Keyed by section name, "" for none; "a/b/c" goes under "a" as "b/c", which escapeKey writes
    // as "b\c".
    QMap<QString, Keys> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash == -1)
            sections[QString()][it.key()] = &it.value();
        else
            sections[it.key().left(slash)][it.key().mid(slash + 1)] = &it.value();
    }
    // Sections equal but for case are read as one: written once, where the first falls.
    QVector<QPair<QString, Keys>> merged;
    QHash<QString, int> byFoldedName;
    // Sections come in the map's case-sensitive order; keys of a later one are added to the first,
    // and an equal key replaces the earlier one's value.
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        const QString folded = section.key().toCaseFolded();
        const auto found = byFoldedName.constFind(folded);
        if (found == byFoldedName.cend()) {
            byFoldedName.insert(folded, merged.size());
            merged.append({section.key(), section.value()});
            continue;
        }
        Keys& into = merged[*found].second;
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            into.insert(entry.key(), entry.value());
    }
    QByteArray out;
    for (const auto& section : merged) {
        QByteArray header;
        escapeKey(section.first, header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]"; // as QSettings writes it, whatever the case
        else
            header = '[' + header + ']';
        // A blank line between sections.
        if (!out.isEmpty())
            out += '\n';
        out += header;
        out += '\n';
        for (auto entry = section.second.cbegin(); entry != section.second.cend(); ++entry) {
            escapeKey(entry.key(), out);
            out += '=';
            const Value& value = *entry.value();
            // A list with no texts is written "@Invalid()".
            if (value.list && value.texts.isEmpty()) {
                out += "@Invalid()";
            } else if (value.list) {
                for (int i = 0; i < value.texts.size(); ++i) {
                    if (i != 0)
                        out += ", ";
                    escapeText(value.texts.at(i), out);
                }
            } else {
                // value(0) is empty when texts is empty, giving "key=".
                escapeText(value.texts.value(0), out);
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace settingsformat

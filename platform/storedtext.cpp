/*
 * Finds where stored bytes stop being valid UTF-8 and cuts the document back to a tag boundary
 * there, so Qt's XML reader reads the entries before that point instead of rejecting the whole
 * file. It also checks what that reader accepts but XML forbids, namely attribute names that are
 * not XML names. A caller reads with readNextChecked or readElementTextChecked in place of the
 * reader's own calls. A bad name then stops the reader with the reader's own error text, just as a
 * bad element name would.
 */
#include "platform/storedtext.h"

#include <QXmlStreamReader>

namespace platform {

// Returns the index of the lead byte of the first bad sequence. For E2 82 AC, lead 0xe2 gives
// length 3 and point 2, then (2<<6)|0x02 = 0x82, then (0x82<<6)|0x2c = 0x20ac. That is at least
// 0x800, so it is accepted and i moves on by 3.
int firstBadUtf8(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = bytes.size();
    for (int i = 0; i < size;) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t point = 0;
        // 0xc0 and 0xc1 are left out because they could only start two-byte overlong forms. Longer
        // overlong forms are caught later, once the value is decoded.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the data counts as bad at its lead byte.
        if (size - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80)
                return i;
            point = (point << 6) | (s[i + k] & 0x3f);
        }
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        // E0 80 80 decodes to 0, which is below 0x800, so it is an overlong form and is rejected.
        if (overlong || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff)
            return i;
        i += length;
    }
    return -1;
}

QByteArray xmlBeforeBadUtf8(const QByteArray& bytes, bool* cut) {
    const int bad = firstBadUtf8(bytes);
    *cut = bad >= 0;
    // In "<a>x</a><b>" followed by a bad byte at index 11, the last '<' is at 8, so the first 8
    // bytes are kept. With no '<' before the byte, -1 becomes 0 and nothing is kept.
    if (bad < 0)
        return bytes;
    // From the start of the tag the byte stands in, or of the tag before the text it
    // stands in: the entry that holds it is left out whole, not read with a cut name.
    return bytes.left(qMax(0, bytes.lastIndexOf('<', bad)));
}

namespace {

// The reader's own error text for the document.
QString readerError(const QByteArray& document) {
    // Reads the document to its end, so a well-formed document gives an empty error string.
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    return reader.errorString();
}

bool isNameStart(char32_t c) {
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff) ||
           (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) ||
           (c >= 0x200c && c <= 0x200d) || (c >= 0x2070 && c <= 0x218f) ||
           (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff) ||
           (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0xeffff);
}

bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xb7 ||
           (c >= 0x300 && c <= 0x36f) || (c >= 0x203f && c <= 0x2040);
}

// Whether `name` is a name as XML 1.0 has it (the Name production, so a prefix too).
bool isXmlName(const QStringRef& name) {
    const int size = name.size();
    if (size == 0)
        return false;
    for (int i = 0; i < size; ++i) {
        const bool first = i == 0;
        char32_t c = name.at(i).unicode();
        // A lone surrogate is checked as its own value, and no name range covers it, so the name
        // fails.
        if (QChar::isHighSurrogate(c) && i + 1 < size && name.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name.at(++i).unicode());
        if (!(first ? isNameStart(c) : isNameChar(c)))
            return false;
    }
    return true;
}

} // namespace

QString badUtf8Text() {
    return readerError(QByteArray("<a>\xff</a>"));
}

bool attributeNamesAreSound(QXmlStreamReader& reader) {
    // Only start tags carry attributes, so every other token passes.
    if (!reader.isStartElement())
        return true;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (!isXmlName(attribute.qualifiedName())) {
            // The error text comes from the reader failing on a small document with a bad name, so
            // it reads in the reader's own words.
            reader.raiseError(readerError(QByteArray("<a\x01/>")));
            return false;
        }
    }
    return true;
}

QXmlStreamReader::TokenType readNextChecked(QXmlStreamReader& reader) {
    reader.readNext();
    // The result is not needed here: after a bad name, the raised error shows in the token type
    // that is returned.
    attributeNamesAreSound(reader);
    return reader.tokenType();
}

QString readElementTextChecked(QXmlStreamReader& reader) {
    QString text;
    if (!reader.isStartElement())
        return text;
    // depth counts the elements open inside the start one, and the loop ends at its matching end
    // tag. For <a>x<b>y</b>z</a> the text is "xz", because only depth-1 text is kept.
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        switch (readNextChecked(reader)) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth == 1)
                text += reader.text();
            break;
        // A raised error, including one for a bad attribute name, ends the read with the text
        // gathered so far.
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

} // namespace platform

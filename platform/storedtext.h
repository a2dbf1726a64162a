#pragma once
// Reading the XML files the program stores (the queue histories, the film categories) when
// a byte of one is not UTF-8: Qt's XML reader gives up on such a document at once, before
// its first element, however much of it came before the byte. And what Qt's reader lets
// through that XML forbids: an attribute whose name is no XML name (a control character
// in it, say), which reads as an attribute nobody asks for, so that the one it was meant
// to be goes missing without a word.
#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QXmlStreamReader>

namespace platform {

// Where the first byte that is no part of well-formed UTF-8 stands (as Qt's decoder has
// it: no overlong forms, surrogates or code points past U+10FFFF); -1 when there is none.
int firstBadUtf8(const QByteArray& bytes);

// What an XML reader can be given of the bytes: all of them when they are UTF-8 (`cut`
// false), else those before the element that holds the first bad byte, so that every
// entry before that one reads.
QByteArray xmlBeforeBadUtf8(const QByteArray& bytes, bool* cut);

// The XML reader's own text for such a byte.
QString badUtf8Text();

// False when the reader stands on a start tag with an attribute whose name is no XML name:
// the reader is then stopped there, with its own error for a bad name, as it stops on a
// bad element name. True otherwise.
bool attributeNamesAreSound(QXmlStreamReader& reader);

// QXmlStreamReader::readNext, stopping at such a start tag.
QXmlStreamReader::TokenType readNextChecked(QXmlStreamReader& reader);
// QXmlStreamReader::readElementText skipping child elements, stopping at such a start tag
// (a child's too).
QString readElementTextChecked(QXmlStreamReader& reader);

} // namespace platform

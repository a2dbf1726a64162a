// The settings file's typed values: what QSettings reads from a stored text ("@Rect(...)",
// a streamed "@Variant(...)" and the like) and how it stores a value of any type.
#include "platform/settingsformat.h"

#include <QDataStream>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace settingsformat {

namespace {

QStringList splitArgs(const QString& s, int idx) {
    QStringList result;
    QString item;
    for (++idx; idx < s.size(); ++idx) {
        const QChar c = s.at(idx);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// The numbers of a geometric value, each an int; false when one is none (too large for
// one, or no number at all).
bool toInts(const QStringList& args, int* numbers) {
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        numbers[i] = args[i].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

bool fitsInt(qint64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// A rectangle keeps its right and bottom edges, x + width - 1 and y + height - 1, and
// gives its width and height back as right - left + 1: each step must stay an int.
bool rectFits(const int* n) {
    return fitsInt(qint64(n[0]) + n[2] - 1) && fitsInt(qint64(n[2]) - 1) &&
           fitsInt(qint64(n[1]) + n[3] - 1) && fitsInt(qint64(n[3]) - 1);
}

// The type a streamed value names in its first four bytes, numbered as this Qt numbers
// types; streams older than Qt 5 carry Qt 4's numbers, which QVariant maps so.
int streamedTypeId(const QByteArray& bytes, QDataStream::Version version) {
    if (bytes.size() < 4)
        return QMetaType::UnknownType;
    const quint32 id = qFromBigEndian<quint32>(bytes.constData());
    if (version >= QDataStream::Qt_5_0)
        return int(id);
    if (id == 127)
        return QMetaType::User;
    if (id >= 128 && id != QMetaType::User)
        return int(id - 97);
    if (id == 75)
        return QMetaType::QSizePolicy;
    if (id > 75 && id <= 86)
        return int(id - 1);
    return int(id);
}

// What the program may find streamed in its settings: numbers, booleans, characters and
// texts. Each reads a fixed size, or its text in bounded steps; a list, a polygon and the
// like allocate the count their bytes claim before reading one element, so a few damaged
// bytes ask for all the memory there is. A date and time is none of them: the program
// keeps none, and reading one builds the time zone it names from a file of that name.
bool isStreamableType(int type) {
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// The value streamed between "@Variant(" and its closing ")". Unusable (false) unless it
// is of a type above and its stream reads cleanly to its last byte: the type is looked at
// before anything is streamed.
bool streamed(const QString& s, QVariant* result) {
    const int offset = 9;
    const QDataStream::Version version = QDataStream::Qt_4_0; // as QSettings streams it
    const QStringRef inner = s.midRef(offset, s.size() - offset - 1);
    for (const QChar c : inner) {
        if (c.unicode() > 0xff)
            return false; // not a byte
    }
    QByteArray bytes = inner.toLatin1();
    if (!isStreamableType(streamedTypeId(bytes, version)))
        return false;
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant read;
    stream >> read;
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || !read.isValid())
        return false;
    *result = read;
    return true;
}

// What QSettings reads from a stored text; false when the text streams a value the
// program cannot use (see streamed), or gives a rectangle, size or point whose numbers
// are no ints (Qt would read a number too large as 0, or overflow inside the rectangle).
bool textToVariant(const QString& s, QVariant* result) {
    *result = QVariant(s);
    if (!s.startsWith(QLatin1Char('@')))
        return true;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray("))) {
            *result = QVariant(s.midRef(11, s.size() - 12).toLatin1());
            return true;
        }
        if (s.startsWith(QLatin1String("@String("))) {
            *result = QVariant(s.midRef(8, s.size() - 9).toString());
            return true;
        }
        if (s.startsWith(QLatin1String("@Variant(")))
            return streamed(s, result);
        // A date and time whose zone names a file: Qt would open it, whatever it is.
        if (s.startsWith(QLatin1String("@DateTime(")))
            return false;
        if (s.startsWith(QLatin1String("@Rect("))) {
            const QStringList args = splitArgs(s, 5);
            int n[4];
            if (args.size() == 4) {
                if (!toInts(args, n) || !rectFits(n))
                    return false;
                *result = QVariant(QRect(n[0], n[1], n[2], n[3]));
                return true;
            }
        } else if (s.startsWith(QLatin1String("@Size("))) {
            const QStringList args = splitArgs(s, 5);
            int n[2];
            if (args.size() == 2) {
                if (!toInts(args, n))
                    return false;
                *result = QVariant(QSize(n[0], n[1]));
                return true;
            }
        } else if (s.startsWith(QLatin1String("@Point("))) {
            const QStringList args = splitArgs(s, 6);
            int n[2];
            if (args.size() == 2) {
                if (!toInts(args, n))
                    return false;
                *result = QVariant(QPoint(n[0], n[1]));
                return true;
            }
        } else if (s == QLatin1String("@Invalid()")) {
            *result = QVariant();
            return true;
        }
    }
    if (s.startsWith(QLatin1String("@@")))
        *result = QVariant(s.mid(1));
    return true;
}

QString variantToText(const QVariant& v) {
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(a.constData(), a.size()) +
               QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString result = v.toString();
        if (result.contains(QChar::Null))
            return QLatin1String("@String(") + result + QLatin1Char(')');
        if (result.startsWith(QLatin1Char('@')))
            result.prepend(QLatin1Char('@'));
        return result;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: {
        const bool dateTime = v.userType() == QMetaType::QDateTime;
        QByteArray a;
        {
            QDataStream s(&a, QIODevice::WriteOnly);
            s.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            s << v;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") +
               QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
    }
    }
}
} // namespace

QVariant toVariant(const Value& value, bool* usable) {
    bool ok = true;
    QVariant result;
    if (!value.list) {
        ok = textToVariant(value.texts.value(0), &result);
    } else if (std::any_of(value.texts.cbegin(), value.texts.cend(), [](const QString& text) {
                   return text.startsWith(QLatin1Char('@')) &&
                          !text.startsWith(QLatin1String("@@"));
               })) {
        QVariantList variants;
        variants.reserve(value.texts.size());
        for (const QString& each : value.texts) {
            QVariant read;
            ok = textToVariant(each, &read) && ok;
            variants.append(read);
        }
        result = variants;
    } else {
        QStringList texts = value.texts;
        for (QString& text : texts) {
            if (text.startsWith(QLatin1String("@@")))
                text.remove(0, 1);
        }
        result = texts;
    }
    if (usable)
        *usable = ok;
    return ok ? result : QVariant();
}

Value fromVariant(const QVariant& value) {
    const int type = value.userType();
    if (type == QMetaType::QStringList ||
        (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        QStringList texts;
        for (const QVariant& each : value.toList())
            texts.append(variantToText(each));
        // A list of one is written as its text, and an empty one as no value at all.
        if (texts.isEmpty())
            return Value{QStringList{QStringLiteral("@Invalid()")}, false};
        return Value{texts, texts.size() > 1};
    }
    return Value{QStringList{variantToText(value)}, false};
}
} // namespace settingsformat

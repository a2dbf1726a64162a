#include "platform/storedtext.h"

#include <QXmlStreamReader>

namespace platform {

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
        if (size - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80)
                return i;
            point = (point << 6) | (s[i + k] & 0x3f);
        }
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (overlong || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff)
            return i;
        i += length;
    }
    return -1;
}

QByteArray xmlBeforeBadUtf8(const QByteArray& bytes, bool* cut) {
    const int bad = firstBadUtf8(bytes);
    *cut = bad >= 0;
    if (bad < 0)
        return bytes;
    // From the start of the tag the byte stands in, or of the tag before the text it
    // stands in: the entry that holds it is left out whole, not read with a cut name.
    return bytes.left(qMax(0, bytes.lastIndexOf('<', bad)));
}

QString badUtf8Text() {
    QXmlStreamReader reader(QByteArray("<a>\xff</a>"));
    while (!reader.atEnd())
        reader.readNext();
    return reader.errorString();
}

} // namespace platform

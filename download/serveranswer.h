#pragma once
// What one answer of a download server says of itself, read from its header lines: what
// kind of answer it is, its length, the range it covers and the version of the file it
// names.
#include <QByteArray>
#include <QtGlobal>

// A version of the server's file, as an answer names it.
struct FileVersion {
    // An ETag (strong or weak) or a Last-Modified date; empty when none is named.
    QByteArray validator;
    // A strong ETag, or a date at least a minute older than the answer that named it (a
    // file changed twice within its date's second keeps one date): only such a validator
    // may go out as If-Range.
    bool strong = false;

    bool isEmpty() const { return validator.isEmpty(); }
    bool operator==(const FileVersion& other) const {
        return validator == other.validator && strong == other.strong;
    }
    bool operator!=(const FileVersion& other) const { return !(*this == other); }
};

struct ServerAnswer {
    enum class Kind {
        None,        // no final status line came
        Whole,       // 200, or 203 (a 200 reshaped by a proxy): the whole file
        Part,        // 206: the file's bytes from an offset
        Refusal,     // 416: the range asked for does not lie within the file
        Redirect,    // 3xx: the file is elsewhere; downloads do not follow
        Expired,     // 403: the location is no longer valid
        Unavailable, // another error, or a success that carries no file (204, 202, ...)
        Malformed,   // a length or a range that cannot be used
    };

    long status = 0;
    qint64 rangeFirst = -1; // of Content-Range; -1 when it names no range ("*/total")
    qint64 rangeLast = -1;
    qint64 rangeTotal = -1; // -1 for "*"
    bool chunked = false;   // the last chunk marks where the body ends
    QByteArray etag;        // as it came; one that is no entity tag is held as a weak one
    QByteArray lastModified;
    QByteArray date;

    // A status line: what came before it was an interim answer, or one that redirects.
    void start(long code);
    // One header line; `offset` is where the body would go in the file, so that a length
    // whose end can't be counted is refused.
    void readHeader(const QByteArray& line, qint64 offset);

    Kind kind() const;
    // The body's length as its framing gives it, -1 when none: chunks frame the body
    // whatever Content-Length says, as HTTP/1.1 has it (and libcurl reads it).
    qint64 length() const { return chunked ? -1 : contentLength; }
    bool isMalformed() const { return rangeMalformed || (!chunked && lengthMalformed); }
    // The version of the server's file the answer names: its ETag, else its Last-Modified
    // date. Empty when it names none.
    FileVersion version() const;
    // Whether it names `held`, a validator as version() gives them, in held's own kind.
    bool names(const QByteArray& held) const;

    // A validator as it may be kept and sent: printable ASCII, else nothing.
    static QByteArray validatorText(const QByteArray& value);
    // Whether a kept validator is an entity tag rather than a date.
    static bool isTag(const QByteArray& validator);

private:
    qint64 contentLength = -1;
    bool lengthMalformed = false;
    bool rangeMalformed = false;
    bool rangeGiven = false;
    void readETag(const QByteArray& value);
    void readContentLength(const QByteArray& value, qint64 offset);
    void readContentRange(const QByteArray& value);
};

#include "download/serverfile.h"

#include <utility>

using Kind = ServerAnswer::Kind;

ServerFile::ServerFile(qint64 serviceSize, const QByteArray& held)
    : serviceSize(serviceSize), heldVersion(ServerAnswer::isStrong(held) ? held : QByteArray()) {}

ServerFile::Admission ServerFile::admit(const ServerAnswer& answer, qint64 offset) const {
    switch (answer.kind()) {
    case Kind::Whole:
        if (serviceSize >= 0 && answer.contentLength >= 0 && answer.contentLength != serviceSize)
            return {Take::Nothing, Refused::OtherLength};
        return {Take::Whole};
    case Kind::Part:
        break;
    default:
        return {};
    }
    // Also a part that doesn't say where it starts: appending it could only guess.
    if (answer.rangeFirst != offset)
        return {Take::Nothing, Refused::Misplaced};
    // Only the version the bytes on disk are of continues them, named as it was named.
    if (!heldVersion.isEmpty() && !answer.names(heldVersion))
        return {Take::Nothing, Refused::OtherVersion};
    const qint64 known = knownLength();
    if (known >= 0 && (answer.rangeLast >= known ||
                       (answer.rangeTotal >= 0 && answer.rangeTotal != known)))
        return {Take::Nothing, Refused::OtherLength};
    return {Take::Part};
}

void ServerFile::take(const ServerAnswer& answer, Take take) {
    if (take == Take::Whole) {
        // A whole answer starts the file over, and with it what was known of it.
        heldVersion = answer.version();
        provenLength = answer.contentLength;
    } else if (take == Take::Part) {
        // A part continues the version held, or names the first one, or none.
        if (heldVersion.isEmpty())
            heldVersion = answer.version();
        if (answer.rangeTotal >= 0)
            provenLength = answer.rangeTotal;
    }
}

ServerFile::Judgement ServerFile::judge(const ServerAnswer& answer, const Admission& admission,
                                        bool clean, bool overran, bool ranged, qint64 local) {
    const qint64 cleanBefore = std::exchange(cleanEnd, -1);
    switch (answer.kind()) {
    case Kind::Whole:
    case Kind::Part:
        break;
    case Kind::Refusal:
        return judgeRefusal(answer, ranged, local, cleanBefore);
    case Kind::Expired:
        return {Verdict::NewLocation};
    case Kind::Redirect:
        return {Verdict::Redirected};
    case Kind::Malformed:
        return {Verdict::Retry, Failure::Malformed};
    case Kind::Unavailable:
    case Kind::None:
        return {Verdict::Retry, Failure::Unavailable};
    }
    const bool whole = answer.kind() == Kind::Whole;
    switch (admission.refused) {
    case Refused::OtherLength:
        return {Verdict::Changed};
    case Refused::OtherVersion:
        return {Verdict::AskWhole};
    case Refused::Misplaced:
        return {Verdict::Retry, Failure::Misplaced};
    case Refused::None:
        break;
    }
    // A whole answer past the service's size proves the server's file longer; a part past
    // its own range is a broken answer.
    if (overran)
        return whole ? Judgement{Verdict::Changed} : Judgement{Verdict::Retry, Failure::TooMuch};
    if (!clean)
        return {Verdict::Retry, Failure::Cut};
    return whole ? judgeWhole(answer, local) : judgePart(answer, local);
}

ServerFile::Judgement ServerFile::judgeWhole(const ServerAnswer& answer, qint64 local) {
    // A body short of its length, whatever its framing said.
    if (answer.contentLength >= 0)
        return local == answer.contentLength ? Judgement{Verdict::Completed}
                                             : Judgement{Verdict::Retry, Failure::Cut};
    if (answer.chunked) {
        // The last chunk marks the end: a streamed file's length is proven.
        provenLength = local;
        return {serviceSize >= 0 && local != serviceSize ? Verdict::Changed : Verdict::Completed};
    }
    // It ended with the connection, which a cut does too.
    cleanEnd = local;
    if (serviceSize >= 0)
        return local == serviceSize ? Judgement{Verdict::Completed}
                                    : Judgement{Verdict::Retry, Failure::Cut};
    const QByteArray version = answer.version();
    if (seenAlike(local, version)) {
        provenLength = local;
        return {Verdict::Completed};
    }
    seen.append({local, version});
    // The first is confirmed at once, without a failure; later ones are cuts until two
    // agree.
    return seen.size() == 1 ? Judgement{Verdict::AskAgain}
                            : Judgement{Verdict::Retry, Failure::Cut};
}

ServerFile::Judgement ServerFile::judgePart(const ServerAnswer& answer, qint64 local) {
    // Short of its range's last byte, it ended with the connection before its end.
    if (local != answer.rangeLast + 1)
        return {Verdict::Retry, Failure::Cut};
    if (local == knownLength())
        return {Verdict::Completed};
    // Short of the file's end, or with that end unknown: the answer to the next request
    // says where the file ends.
    cleanEnd = local;
    return {Verdict::AskAgain};
}

ServerFile::Judgement ServerFile::judgeRefusal(const ServerAnswer& answer, bool ranged,
                                               qint64 local, qint64 cleanBefore) const {
    if (!ranged)
        return {Verdict::Retry, Failure::Unavailable};
    // Said of another version than the bytes on disk, or of one it doesn't name: whether
    // they are the whole file is for the whole file's answer to tell.
    if (!heldVersion.isEmpty() && !answer.names(heldVersion))
        return {Verdict::AskWhole};
    const qint64 known = knownLength();
    if (answer.rangeTotal >= 0) {
        // The server says where its file ends. Another length than the known one, or an
        // end before the bytes on disk end: they came from another file than the server
        // has now. No retry mends that, and the bytes are not ours to cut.
        if (known >= 0 && answer.rangeTotal != known)
            return {Verdict::Changed};
        if (answer.rangeTotal == local)
            return {Verdict::Completed};
        if (answer.rangeTotal < local)
            return {Verdict::Changed};
        return {Verdict::Retry, Failure::Unavailable}; // refused a range within its file
    }
    // Refused without a total: the file ends no later than the bytes on disk do. Where
    // they are of the version it names, or an answer ended cleanly right there, it ends
    // there.
    const bool endsHere = !heldVersion.isEmpty() || cleanBefore == local;
    if (local == known || (known < 0 && endsHere))
        return {Verdict::Completed};
    if (endsHere)
        return {Verdict::Changed}; // short of the known length
    return {Verdict::AskWhole};
}

bool ServerFile::seenAlike(qint64 length, const QByteArray& version) const {
    for (const Seen& other : seen) {
        if (other.length == length &&
            (other.version.isEmpty() || version.isEmpty() || other.version == version))
            return true;
    }
    return false;
}

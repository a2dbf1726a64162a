#include "download/serverfile.h"

#include <algorithm>
#include <utility>

using Kind = ServerAnswer::Kind;

namespace {

bool isWeak(const FileVersion& version) {
    return !version.isEmpty() && !version.strong;
}

// A validator kept without its strength, as the answers seen keep theirs, that may have
// been a weak version: any date, or a weak tag.
bool mayBeWeak(const QByteArray& validator) {
    return !validator.isEmpty() && (!ServerAnswer::isTag(validator) || validator.startsWith("W/"));
}

// Two answers that may be of one version: neither names another.
bool mayBeAlike(const QByteArray& version, const QByteArray& other) {
    return version.isEmpty() || other.isEmpty() || version == other;
}

} // namespace

ServerFile::Record ServerFile::Record::elsewhere() const {
    Record moved = *this;
    moved.version = FileVersion();
    moved.lastWeak.clear();
    for (Seen& answer : moved.seen)
        answer.version.clear();
    return moved;
}

bool ServerFile::Record::operator==(const Record& other) const {
    return version == other.version && provenLength == other.provenLength && seen == other.seen &&
           unfinished == other.unfinished && lastWeak == other.lastWeak &&
           weakChanges == other.weakChanges;
}

ServerFile::ServerFile(qint64 serviceSize, const Record& record)
    : serviceSize(serviceSize), known(record) {
    if (renewsWeak()) {
        // Whatever an edited list holds: weak versions name nothing.
        known.lastWeak.clear();
        if (isWeak(known.version))
            known.version = FileVersion();
    } else if (known.lastWeak.isEmpty() && isWeak(known.version)) {
        // Older lists keep only the version of the bytes.
        known.lastWeak = known.version.validator;
    }
}

QByteArray ServerFile::ifRange() const {
    return known.version.strong ? known.version.validator : QByteArray();
}

bool ServerFile::wholeOnDisk(qint64 local) const {
    return serviceSize >= 0 && local == serviceSize && !known.unfinished;
}

void ServerFile::movedTo() {
    known = known.elsewhere();
    cleanEnd = -1;
    seenInRun.clear();
}

FileVersion ServerFile::versionOf(const ServerAnswer& answer) const {
    const FileVersion version = answer.version();
    return renewsWeak() && isWeak(version) ? FileVersion() : version;
}

// Once weak versions changed twice, they are a dynamic server's: what they named is
// forgotten, so that its next answers continue the bytes on disk. The changes are counted
// over the runs, each once (the last one is kept), as a server whose dates change once a
// second may show one change in a run.
void ServerFile::noteRenewal(const ServerAnswer& answer) {
    const FileVersion version = answer.version();
    if (!isWeak(version) || renewsWeak())
        return;
    const bool changed = !known.lastWeak.isEmpty() && version.validator != known.lastWeak;
    known.lastWeak = version.validator;
    if (!changed || ++known.weakChanges < kRenewedChanges)
        return;
    known.lastWeak.clear();
    if (isWeak(known.version))
        known.version = FileVersion();
    for (Seen& other : known.seen) {
        if (mayBeWeak(other.version))
            other.version.clear();
    }
    for (QByteArray& other : seenInRun) {
        if (mayBeWeak(other))
            other.clear();
    }
}

ServerFile::Admission ServerFile::admit(const ServerAnswer& answer, qint64 offset) {
    switch (answer.kind()) {
    case Kind::Whole:
        noteRenewal(answer);
        if (serviceSize >= 0 && answer.length() >= 0 && answer.length() != serviceSize)
            return {Take::Nothing, Refused::OtherLength};
        return {Take::Whole};
    case Kind::Part:
        noteRenewal(answer);
        break;
    case Kind::Refusal:
        noteRenewal(answer);
        return {};
    default:
        return {};
    }
    // Also a part that doesn't say where it starts: appending it could only guess.
    if (answer.rangeFirst != offset)
        return {Take::Nothing, Refused::Misplaced};
    // Only the version the bytes on disk are of continues them, named as it was named.
    if (!known.version.isEmpty() && !answer.names(known.version.validator))
        return {Take::Nothing, Refused::OtherVersion};
    const qint64 length = knownLength();
    if (length >= 0 &&
        (answer.rangeLast >= length || (answer.rangeTotal >= 0 && answer.rangeTotal != length)))
        return {Take::Nothing, Refused::OtherLength};
    return {Take::Part};
}

void ServerFile::take(const ServerAnswer& answer, Take take) {
    if (take == Take::Nothing)
        return;
    known.unfinished = true;
    if (take == Take::Whole) {
        // A whole answer starts the file over, and with it what was known of it.
        known.version = versionOf(answer);
        known.provenLength = answer.length();
        return;
    }
    // A part continues the version held, or names the first one, or none.
    if (known.version.isEmpty())
        known.version = versionOf(answer);
    if (answer.rangeTotal >= 0)
        known.provenLength = answer.rangeTotal;
}

ServerFile::Judgement ServerFile::judge(const ServerAnswer& answer, const Admission& admission,
                                        const Ending& ending) {
    const qint64 cleanBefore = std::exchange(cleanEnd, -1);
    const Judgement judgement = verdictOn(answer, admission, ending, cleanBefore);
    // Bytes on disk whose answer ended short of its own end may be anything's prefix.
    if (admission.take != Take::Nothing)
        known.unfinished = !ending.clean || ending.overran || judgement.failure == Failure::Cut;
    // Bounded are only the answers asked for at once that brought nothing.
    if (ending.wrote)
        quickAsks = 0;
    if ((judgement.verdict == Verdict::AskAgain || judgement.verdict == Verdict::AskWhole) &&
        ++quickAsks > kQuickAsks)
        return {Verdict::Retry, Failure::Unavailable};
    return judgement;
}

ServerFile::Judgement ServerFile::verdictOn(const ServerAnswer& answer, const Admission& admission,
                                            const Ending& ending, qint64 cleanBefore) {
    switch (answer.kind()) {
    case Kind::Whole:
    case Kind::Part:
        break;
    case Kind::Refusal:
        return judgeRefusal(answer, ending.ranged, ending.local, cleanBefore);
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
    if (ending.overran)
        return whole ? Judgement{Verdict::Changed} : Judgement{Verdict::Retry, Failure::TooMuch};
    if (!ending.clean)
        return {Verdict::Retry, Failure::Cut};
    return whole ? judgeWhole(answer, ending.local) : judgePart(answer, ending.local);
}

ServerFile::Judgement ServerFile::judgeWhole(const ServerAnswer& answer, qint64 local) {
    // A body short of its length, whatever its framing said.
    if (answer.length() >= 0)
        return local == answer.length() ? Judgement{Verdict::Completed}
                                        : Judgement{Verdict::Retry, Failure::Cut};
    if (answer.chunked) {
        // The last chunk marks the end: a streamed file's length is proven.
        known.provenLength = local;
        return {serviceSize >= 0 && local != serviceSize ? Verdict::Changed : Verdict::Completed};
    }
    // It ended with the connection, which a cut does too.
    cleanEnd = local;
    if (serviceSize >= 0)
        return local == serviceSize ? Judgement{Verdict::Completed}
                                    : Judgement{Verdict::Retry, Failure::Cut};
    const QByteArray version = versionOf(answer).validator;
    if (seenAlike(local, version)) {
        known.provenLength = local;
        return {Verdict::Completed};
    }
    // The run's first of its version is confirmed at once, without a failure; later ones
    // are cuts until two agree.
    const bool first =
        std::none_of(seenInRun.begin(), seenInRun.end(),
                     [&](const QByteArray& other) { return mayBeAlike(version, other); });
    seenInRun.append(version);
    known.seen.append({local, version});
    if (known.seen.size() > kMaxSeen)
        known.seen.removeFirst();
    return first ? Judgement{Verdict::AskAgain} : Judgement{Verdict::Retry, Failure::Cut};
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
                                               qint64 local, qint64 cleanBefore) {
    if (!ranged)
        return {Verdict::Retry, Failure::Unavailable};
    // Said of another version than the bytes on disk, or of one it doesn't name: whether
    // they are the whole file is for the whole file's answer to tell.
    if (!known.version.isEmpty() && !answer.names(known.version.validator))
        return {Verdict::AskWhole};
    const qint64 length = knownLength();
    if (answer.rangeTotal >= 0) {
        // The server says where its file ends. Another length than the known one, or an
        // end before the bytes on disk end: they came from another file than the server
        // has now. No retry mends that, and the bytes are not ours to cut.
        if (length >= 0 && answer.rangeTotal != length)
            return {Verdict::Changed};
        if (answer.rangeTotal == local)
            return {Verdict::Completed};
        if (answer.rangeTotal < local)
            return {Verdict::Changed};
        // It refused a range within its file; where that file ends, it said.
        known.provenLength = answer.rangeTotal;
        return {Verdict::Retry, Failure::Unavailable};
    }
    if (local == length)
        return {Verdict::Completed};
    // Refused without a total: the file ends no later than the bytes on disk do. Where
    // they are of the version it names, or an answer ended cleanly right there, it ends
    // there.
    if (!known.version.isEmpty() || cleanBefore == local)
        return {length < 0 ? Verdict::Completed : Verdict::Changed};
    return {Verdict::AskWhole};
}

bool ServerFile::seenAlike(qint64 length, const QByteArray& version) const {
    return std::any_of(known.seen.begin(), known.seen.end(), [&](const Seen& other) {
        return other.length == length && mayBeAlike(version, other.version);
    });
}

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
    moved.provenVersion.clear();
    moved.lastWeak.clear();
    moved.lastWeakDate.clear();
    for (Seen& answer : moved.seen)
        answer.version.clear();
    return moved;
}

bool ServerFile::Record::operator==(const Record& other) const {
    return version == other.version && provenLength == other.provenLength &&
           provenVersion == other.provenVersion && seen == other.seen &&
           unfinished == other.unfinished && wholeNeeded == other.wholeNeeded &&
           lastWeak == other.lastWeak && lastWeakDate == other.lastWeakDate &&
           weakChanges == other.weakChanges;
}

ServerFile::ServerFile(qint64 serviceSize, const Record& record)
    : serviceSize(serviceSize), known(record) {
    if (renewsWeak()) {
        // Whatever an edited list holds: weak versions name nothing.
        forgetWeakVersions();
    } else if (known.lastWeak.isEmpty() && isWeak(known.version)) {
        // Older lists keep only the version of the bytes.
        known.lastWeak = known.version.validator;
    }
}

QByteArray ServerFile::ifRange() const {
    return known.version.strong ? known.version.validator : QByteArray();
}

bool ServerFile::wholeOnDisk(qint64 local) const {
    return serviceSize >= 0 && local == serviceSize && !known.unfinished && !known.wholeNeeded;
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

// Weak versions that changed at kRenewedChanges answers in a row are a dynamic server's:
// what they named is forgotten, so that its next answers continue the bytes on disk. The
// changes are counted over the runs, each once (the last version is kept, with its
// answer's Date), as a server whose dates change once a second may show one change a run.
// An answer that names the last one again shows that the server keeps its versions, unless
// it came at the same moment (a date of the moment repeats within its second): they count
// from none again and, renewed until then, name versions again. Bytes that answers of
// several of them wrote meanwhile are of no known version: only a whole answer replaces
// them.
void ServerFile::noteRenewal(const ServerAnswer& answer) {
    const FileVersion version = answer.version();
    if (!isWeak(version))
        return;
    const QByteArray date = ServerAnswer::validatorText(answer.date);
    const bool first = known.lastWeak.isEmpty();
    const bool repeated = version.validator == known.lastWeak;
    const bool sameMoment = !date.isEmpty() && date == known.lastWeakDate;
    known.lastWeak = version.validator;
    known.lastWeakDate = date;
    if (first || (repeated && sameMoment))
        return;
    if (repeated) {
        if (renewsWeak() && known.version.isEmpty())
            known.wholeNeeded = true;
        known.weakChanges = 0;
        return;
    }
    if (!renewsWeak() && ++known.weakChanges == kRenewedChanges)
        forgetWeakVersions();
}

// The weak version of the bytes on disk is kept, still theirs: were the server found to keep
// its versions after all, bytes all written under the one it then names again go on.
void ServerFile::forgetWeakVersions() {
    if (mayBeWeak(known.provenVersion))
        known.provenVersion.clear();
    for (Seen& other : known.seen) {
        if (mayBeWeak(other.version))
            other.version.clear();
    }
    for (QByteArray& other : seenInRun) {
        if (mayBeWeak(other))
            other.clear();
    }
}

// Only the version the bytes on disk are of continues them, named as it was named. While
// weak versions name nothing, bytes of one (or of several) are of no known version: an
// answer that names nothing either continues them, a version first seen there was never
// shown to be theirs. Bytes of no version where the server named none (or an older list
// kept none) are believed alike.
bool ServerFile::continues(const ServerAnswer& answer) const {
    if (known.wholeNeeded)
        return false;
    if (versionKnown())
        return answer.names(known.version.validator);
    return !renewsWeak() || versionOf(answer).isEmpty();
}

bool ServerFile::versionKnown() const {
    return !known.version.isEmpty() && (known.version.strong || !renewsWeak());
}

void ServerFile::prove(qint64 length, const ServerAnswer& answer) {
    known.provenLength = length;
    known.provenVersion = versionOf(answer).validator;
}

void ServerFile::proveTotal(const ServerAnswer& answer) {
    if (answer.rangeTotal >= 0)
        prove(answer.rangeTotal, answer);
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
    if (!continues(answer)) {
        // Refused, it still says where its own version ends.
        proveTotal(answer);
        return {Take::Nothing, Refused::OtherVersion};
    }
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
        // A whole answer starts the file over, with its own version. Its length, when it
        // names one, is proven; without one it proves nothing, and a length proven for
        // its version still holds.
        known.wholeNeeded = false;
        known.version = answer.version();
        if (answer.length() >= 0) {
            prove(answer.length(), answer);
        } else if (!mayBeAlike(known.provenVersion, versionOf(answer).validator)) {
            known.provenLength = -1;
            known.provenVersion.clear();
        }
        return;
    }
    // A part continues the version held, or names the first one, or none. One that
    // continues bytes of another weak version, which names nothing now, leaves them of none.
    if (known.version.isEmpty() && !renewsWeak())
        known.version = versionOf(answer);
    else if (isWeak(known.version) && !answer.names(known.version.validator))
        known.version = FileVersion();
    proveTotal(answer);
}

ServerFile::Judgement ServerFile::judge(const ServerAnswer& answer, const Admission& admission,
                                        const Ending& ending) {
    const qint64 cleanBefore = std::exchange(cleanEnd, -1);
    const Judgement judgement = verdictOn(answer, admission, ending, cleanBefore);
    // Bytes on disk whose answer ended short of its own end may be anything's prefix.
    if (admission.take != Take::Nothing)
        known.unfinished = !ending.clean || ending.overran || judgement.failure == Failure::Cut;
    // What can't be continued stays so until a whole answer replaces it, whatever comes
    // between: a retry, another location, a restart.
    if (judgement.verdict == Verdict::AskWhole)
        known.wholeNeeded = true;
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
        prove(local, answer);
        return {serviceSize >= 0 && local != serviceSize ? Verdict::Changed : Verdict::Completed};
    }
    // It ended with the connection, which a cut does too.
    cleanEnd = local;
    if (serviceSize >= 0)
        return local == serviceSize ? Judgement{Verdict::Completed}
                                    : Judgement{Verdict::Retry, Failure::Cut};
    // A length proven for its version (take() kept no other) decides as the service's
    // would; bytes past it show that the file is no longer the one it was proven of.
    if (known.provenLength >= 0 && local > known.provenLength) {
        known.provenLength = -1;
        known.provenVersion.clear();
    }
    if (known.provenLength >= 0)
        return local == known.provenLength ? Judgement{Verdict::Completed}
                                           : Judgement{Verdict::Retry, Failure::Cut};
    const QByteArray version = versionOf(answer).validator;
    if (seenAlike(local, version)) {
        prove(local, answer);
        return {Verdict::Completed};
    }
    // The run's first of its version is confirmed at once, without a failure; later ones
    // are cuts until two agree. A server that names another version at every answer gets
    // kQuickAsks such answers at once in a run, not more: each starts the file over.
    const bool first =
        seenInRun.size() < kQuickAsks &&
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
    // they are the whole file is for the whole file's answer to tell. Its total is its
    // version's.
    if (!continues(answer)) {
        proveTotal(answer);
        return {Verdict::AskWhole};
    }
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
        proveTotal(answer);
        return {Verdict::Retry, Failure::Unavailable};
    }
    if (local == length)
        return {Verdict::Completed};
    // Refused without a total: the file ends no later than the bytes on disk do. Where
    // they are of the version it names, or an answer ended cleanly right there, it ends
    // there.
    if (versionKnown() || cleanBefore == local)
        return {length < 0 ? Verdict::Completed : Verdict::Changed};
    return {Verdict::AskWhole};
}

bool ServerFile::seenAlike(qint64 length, const QByteArray& version) const {
    return std::any_of(known.seen.begin(), known.seen.end(), [&](const Seen& other) {
        return other.length == length && mayBeAlike(version, other.version);
    });
}

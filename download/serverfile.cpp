#include "download/serverfile.h"

#include <algorithm>

using Kind = ServerAnswer::Kind;

namespace {

// The version an answer names that promises its bytes; empty for a weak one, or none.
QByteArray strongVersion(const ServerAnswer& answer) {
    const FileVersion version = answer.version();
    return version.strong ? version.validator : QByteArray();
}

// Two answers that may be of one version: neither names another.
bool mayBeAlike(const QByteArray& version, const QByteArray& other) {
    return version.isEmpty() || other.isEmpty() || version == other;
}

} // namespace

ServerFile::Record ServerFile::Record::elsewhere() const {
    Record moved = *this;
    moved.version.clear();
    moved.provenVersion.clear();
    for (Seen& answer : moved.seen)
        answer.version.clear();
    return moved;
}

bool ServerFile::Record::operator==(const Record& other) const {
    return version == other.version && provenLength == other.provenLength &&
           provenVersion == other.provenVersion && provenUntied == other.provenUntied &&
           seen == other.seen &&
           unfinished == other.unfinished && wholeNeeded == other.wholeNeeded &&
           stretch == other.stretch;
}

ServerFile::ServerFile(qint64 serviceSize, const Record& record)
    : serviceSize(serviceSize), known(record) {}

qint64 ServerFile::resumeFrom(qint64 local) const {
    const qint64 stretch = known.stretch > 0 ? std::max(known.stretch, kLeastStretch) : kStretch;
    return local - std::min(local, stretch);
}

bool ServerFile::wholeOnDisk(qint64 local) const {
    return serviceSize >= 0 && local == serviceSize && !known.unfinished && !known.wholeNeeded;
}

void ServerFile::movedTo() {
    known = known.elsewhere();
    cleanEnd = -1;
    seenInRun.clear();
}

// Bytes shown not to be the server's are continued by nothing; bytes of a strong version by
// nothing that names another. Everything else is for the stretch to prove.
bool ServerFile::mayContinue(const ServerAnswer& answer) const {
    if (known.wholeNeeded)
        return false;
    return known.version.isEmpty() || strongVersion(answer).isEmpty() ||
           answer.names(known.version);
}

qint64 ServerFile::lengthFor(const ServerAnswer& answer) const {
    if (serviceSize >= 0)
        return serviceSize;
    return mayBeAlike(known.provenVersion, strongVersion(answer)) ? known.provenLength : -1;
}

void ServerFile::prove(qint64 length, const ServerAnswer& answer) {
    const QByteArray version = strongVersion(answer);
    // Proven again, it may still be the next file's length too.
    if (length != known.provenLength || version != known.provenVersion)
        known.provenUntied = false;
    known.provenLength = length;
    known.provenVersion = version;
}

void ServerFile::proveTotal(const ServerAnswer& answer) {
    if (answer.rangeTotal >= 0)
        prove(answer.rangeTotal, answer);
}

void ServerFile::unprove() {
    known.provenLength = -1;
    known.provenVersion.clear();
    known.provenUntied = false;
}

void ServerFile::noEndBefore(qint64 length, const QByteArray& version) {
    known.seen.erase(std::remove_if(known.seen.begin(), known.seen.end(),
                                    [&](const Seen& answer) {
                                        return answer.length < length &&
                                               mayBeAlike(answer.version, version);
                                    }),
                     known.seen.end());
}

void ServerFile::see(qint64 end, const QByteArray& version, bool untied) {
    const auto alike = std::find_if(known.seen.begin(), known.seen.end(), [&](const Seen& answer) {
        return answer.length == end && answer.version == version;
    });
    // Shown again by an answer tied to no file, it may be the next file's end too.
    if (alike != known.seen.end()) {
        alike->untied = alike->untied || untied;
        return;
    }
    known.seen.append({end, version, untied});
    if (known.seen.size() > kMaxSeen)
        known.seen.removeFirst();
}

void ServerFile::endsBy(qint64 end) {
    known.seen.erase(std::remove_if(known.seen.begin(), known.seen.end(),
                                    [&](const Seen& answer) { return answer.length > end; }),
                     known.seen.end());
    if (known.provenLength > end)
        unprove();
}

qint64 ServerFile::reachedBy(const QByteArray& version) const {
    qint64 reached = mayBeAlike(diskVersion, version) ? diskBefore : 0;
    for (const Seen& answer : known.seen) {
        if (mayBeAlike(answer.version, version))
            reached = std::max(reached, answer.length);
    }
    return reached;
}

ServerFile::Admission ServerFile::admit(const ServerAnswer& answer, qint64 from, qint64 local) {
    // The bytes on disk went past every end seen short of them, whatever the list that
    // kept those ends knew of them; unless they are shown not to be the server's.
    diskShownOther = known.wholeNeeded;
    diskBefore = diskShownOther ? 0 : local;
    noEndBefore(diskBefore, known.version);
    diskVersion = known.version;
    askedFrom = from;
    switch (answer.kind()) {
    case Kind::Whole:
        if (serviceSize >= 0 && answer.length() >= 0 && answer.length() != serviceSize)
            return {Take::Nothing, Refused::OtherLength};
        // Its length is its version's, whatever becomes of its body.
        if (answer.length() >= 0)
            prove(answer.length(), answer);
        return {Take::Whole};
    case Kind::Part:
        break;
    default:
        return {};
    }
    asked = local - from;
    // Also a part that doesn't say where it starts: appending it could only guess.
    if (answer.rangeFirst != from)
        return {Take::Nothing, Refused::Misplaced};
    if (!mayContinue(answer)) {
        // Refused, it still says where its own version ends.
        proveTotal(answer);
        return {Take::Nothing, Refused::OtherVersion};
    }
    const qint64 length = lengthFor(answer);
    if (length >= 0 &&
        (answer.rangeLast >= length || (answer.rangeTotal >= 0 && answer.rangeTotal != length)))
        return {Take::Nothing, Refused::OtherLength};
    // The server's file ends before the bytes on disk do.
    if (answer.rangeTotal >= 0 && answer.rangeTotal < local)
        return {Take::Nothing, Refused::OtherLength};
    // Where the server's file ends it says now, whatever its stretch shows.
    proveTotal(answer);
    return {Take::Part};
}

void ServerFile::take(const ServerAnswer& answer, Take take) {
    if (take == Take::Nothing)
        return;
    known.unfinished = true;
    // The bytes on disk are of the version the answer that writes them names: a whole
    // answer's own, or a part's, whose stretch showed that they continue its file.
    known.version = strongVersion(answer);
    if (take == Take::Whole) {
        // A whole answer replaces the file. Its length, when it names one, was proven as it
        // came; without one it proves nothing, and a length proven for its version still
        // holds.
        known.wholeNeeded = false;
        if (answer.length() < 0 && !mayBeAlike(known.provenVersion, known.version))
            unprove();
    }
}

ServerFile::Judgement ServerFile::judge(const ServerAnswer& answer, const Admission& admission,
                                        const Ending& ending) {
    // Another file than the disk held (its stretch, or a whole answer's bytes, differ from
    // the disk's): nothing seen of the one before agrees with it, and a length proven of it
    // is not this one's (unless this answer proved its own). Where an answer had already
    // shown that the bytes on disk are not the server's, what answers showed since is of the
    // file the server has, and bytes other than the disk's show nothing new: it stays.
    // An end a part tied to no file showed (it brought no byte to compare) may be this file's,
    // and stays.
    if ((ending.otherBytes || ending.differed) && !diskShownOther) {
        known.seen.erase(std::remove_if(known.seen.begin(), known.seen.end(),
                                        [](const Seen& answer) { return !answer.untied; }),
                         known.seen.end());
        seenInRun.clear();
        diskBefore = 0;
        const bool provedItsOwn =
            answer.kind() == Kind::Whole ? answer.length() >= 0 : answer.rangeTotal >= 0;
        if (!provedItsOwn && !known.provenUntied)
            unprove();
    }
    // An end that the file's bytes went past is no end: not where an answer ended before,
    // nor a length proven of the version they are of. A whole answer whose bytes were
    // found on disk as they are went past them too, though it wrote none of them.
    if (ending.took || admission.take == Take::Whole) {
        const QByteArray version = strongVersion(answer);
        noEndBefore(ending.reached, version);
        if (known.provenLength >= 0 && ending.reached > known.provenLength &&
            mayBeAlike(known.provenVersion, version))
            unprove();
    }
    // A part that names no total says where its version's bytes go at least: its range's
    // end, once its headers came, whatever became of its body.
    // One that brought no byte of its stretch is tied to no file: the server's may have been
    // replaced since the bytes on disk came. So is the total it proved.
    const bool untied = ending.compared == 0 && !ending.took && !ending.differed;
    if (answer.kind() == Kind::Part && admission.refused != Refused::Misplaced &&
        answer.rangeTotal < 0)
        see(answer.rangeLast + 1, strongVersion(answer), untied);
    if (answer.kind() == Kind::Part && answer.rangeTotal >= 0 && untied &&
        known.provenLength == answer.rangeTotal &&
        known.provenVersion == strongVersion(answer))
        known.provenUntied = true;
    // Where an answer ended cleanly stands until another writes to the file.
    const qint64 cleanBefore = cleanEnd;
    if (ending.took)
        cleanEnd = -1;
    const Judgement judgement = verdictOn(answer, admission, ending, cleanBefore);
    // Bytes on disk whose answer ended short of its own end may be anything's prefix.
    if (ending.took)
        known.unfinished = !ending.clean || ending.overran || judgement.failure == Failure::Cut;
    // What can't be continued stays so until a whole answer replaces it, whatever comes
    // between: a retry, another location, a restart.
    if (judgement.verdict == Verdict::AskWhole)
        known.wholeNeeded = true;
    // Cut before it brought anything past its stretch, but after some of it: the line may
    // cut there every time, and the next stretch is shorter than what came (by three
    // quarters of the one asked at most). An answer that brought the file further and
    // ended cleanly shows a line that carries more: twice as long again.
    if (admission.take == Take::Part && !ending.took && judgement.failure == Failure::Cut &&
        ending.compared > 0)
        known.stretch = std::max({kLeastStretch, ending.compared / 2, asked / 4});
    else if (ending.took && judgement.failure == Failure::None && known.stretch > 0)
        known.stretch = 2 * known.stretch < kStretch ? 2 * known.stretch : 0;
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
        return judgeRefusal(answer, ending.ranged, ending.local);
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
    // A range that ends within the bytes on disk, whatever came of its body and whatever
    // version it names: the server's file ends there now, before they do. They are not its
    // bytes past it, and what was seen or proven past it was another file's; the whole
    // file's answer tells where the file ends. A length known for its version decides
    // instead (judgePart).
    const qint64 end = answer.rangeLast + 1;
    const bool endsWithin = !whole && end < ending.local &&
                            (admission.refused == Refused::None ||
                             admission.refused == Refused::OtherVersion);
    if (endsWithin && (admission.refused == Refused::OtherVersion || lengthFor(answer) < 0)) {
        endsBy(end);
        return {Verdict::AskWhole};
    }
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
    // Another file than the bytes on disk: where it ends, its admission proved.
    if (ending.differed)
        return {Verdict::AskWhole};
    // A whole answer past the service's size proves the server's file longer; a part past
    // its own range is a broken answer.
    if (ending.overran)
        return whole ? Judgement{Verdict::Changed} : Judgement{Verdict::Retry, Failure::TooMuch};
    if (!ending.clean)
        return {Verdict::Retry, Failure::Cut};
    return whole ? judgeWhole(answer, ending.reached)
                 : judgePart(answer, ending.local, ending.compared, cleanBefore);
}

ServerFile::Judgement ServerFile::judgeWhole(const ServerAnswer& answer, qint64 reached) {
    // A body short of its length, whatever its framing said.
    if (answer.length() >= 0)
        return reached == answer.length() ? Judgement{Verdict::Completed}
                                          : Judgement{Verdict::Retry, Failure::Cut};
    if (answer.chunked) {
        // The last chunk marks the end: a streamed file's length is proven.
        prove(reached, answer);
        return {serviceSize >= 0 && reached != serviceSize ? Verdict::Changed : Verdict::Completed};
    }
    // It ended with the connection, which a cut does too.
    const QByteArray version = strongVersion(answer);
    // Short of where an answer of a version it may be went (the bytes on disk, an end
    // seen), it was cut: a file's end lies past every byte of it.
    const bool shortOfReach = reached < reachedBy(version);
    if (!shortOfReach)
        cleanEnd = reached;
    if (serviceSize >= 0)
        return reached == serviceSize ? Judgement{Verdict::Completed}
                                      : Judgement{Verdict::Retry, Failure::Cut};
    // A length proven for its version (none it went past) decides as the service's would.
    const qint64 proven = lengthFor(answer);
    if (proven >= 0)
        return reached == proven ? Judgement{Verdict::Completed}
                                 : Judgement{Verdict::Retry, Failure::Cut};
    if (shortOfReach) {
        ++closedInRun;
        return {Verdict::Retry, Failure::Cut};
    }
    if (seenAlike(reached, version)) {
        prove(reached, answer);
        return {Verdict::Completed};
    }
    // The run's first of its version is confirmed at once, without a failure; later ones
    // are cuts until two agree. A server that names another version at every answer gets
    // kQuickAsks such answers at once in a run, not more: each starts the file over.
    const bool first =
        closedInRun < kQuickAsks &&
        std::none_of(seenInRun.begin(), seenInRun.end(),
                     [&](const QByteArray& other) { return mayBeAlike(version, other); });
    ++closedInRun;
    seenInRun.append(version);
    see(reached, version);
    return first ? Judgement{Verdict::AskAgain} : Judgement{Verdict::Retry, Failure::Cut};
}

ServerFile::Judgement ServerFile::judgePart(const ServerAnswer& answer, qint64 local,
                                            qint64 compared, qint64 cleanBefore) {
    const qint64 end = answer.rangeLast + 1;
    // All of a range that ends within the stretch came, as on disk: the server's file ends
    // there (a total would have said it at once), before the bytes on disk do, and so not
    // at the length known (verdictOn took the range of a file of no known length).
    if (end < local && compared == end - askedFrom)
        return {Verdict::Changed};
    // Short of its range's last byte, it ended with the connection before its end: past
    // the bytes on disk, or within its stretch (then it brought nothing, whatever its range
    // says, and proves no end either).
    if (local != end || compared < asked)
        return {Verdict::Retry, Failure::Cut};
    const qint64 length = knownLength();
    if (local == length)
        return {Verdict::Completed};
    // A part that ends where the answer before it ended cleanly says a second time that
    // the file ends there: the file, when no length is known; else another file.
    // Said short of where an answer of a version it may be went before, it is no end: the
    // whole file's answer tells where the file ends now.
    if (cleanBefore == local) {
        if (length >= 0)
            return {Verdict::Changed};
        return local < reachedBy(strongVersion(answer)) ? Judgement{Verdict::AskWhole}
                                                        : Judgement{Verdict::Completed};
    }
    // Short of the file's end, or with that end unknown: the answer to the next request
    // says where the file ends.
    cleanEnd = local;
    return {Verdict::AskAgain};
}

ServerFile::Judgement ServerFile::judgeRefusal(const ServerAnswer& answer, bool ranged,
                                               qint64 local) {
    if (!ranged)
        return {Verdict::Retry, Failure::Unavailable};
    // Said of another version than the bytes on disk: whether they are the whole file is
    // for the whole file's answer to tell. Its total is its version's.
    // Without a total, either says that the server's file ends before the range asked for,
    // which starts within the bytes on disk: so do they, and every end seen or length
    // proven past its start.
    if (answer.rangeTotal < 0)
        endsBy(askedFrom);
    if (!mayContinue(answer)) {
        proveTotal(answer);
        return {Verdict::AskWhole};
    }
    if (answer.rangeTotal < 0)
        return {Verdict::AskWhole};
    // The server says where its file ends. Another length than the known one, or an end
    // before the bytes on disk end: they came from another file than the server has now.
    // No retry mends that, and the bytes are not ours to cut.
    const qint64 length = lengthFor(answer);
    if ((length >= 0 && answer.rangeTotal != length) || answer.rangeTotal < local)
        return {Verdict::Changed};
    // It refused a range within its file; where that file ends, it said.
    proveTotal(answer);
    return {Verdict::Retry, Failure::Unavailable};
}

bool ServerFile::seenAlike(qint64 length, const QByteArray& version) const {
    return std::any_of(known.seen.begin(), known.seen.end(), [&](const Seen& other) {
        return other.length == length && mayBeAlike(version, other.version);
    });
}

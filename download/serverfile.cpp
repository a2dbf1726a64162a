#include "download/serverfile.h"

#include <algorithm>
#include <utility>

using Kind = ServerAnswer::Kind;

namespace {

// A kind of loose version that changed this often in a run is renewed at every answer.
constexpr int kRenewedChanges = 2;

bool isDate(const QByteArray& validator) {
    return !validator.isEmpty() && !ServerAnswer::isTag(validator);
}

// Two answers that may be of one version: neither names another.
bool mayBeAlike(const QByteArray& version, const QByteArray& other) {
    return version.isEmpty() || other.isEmpty() || version == other;
}

} // namespace

ServerFile::Record ServerFile::Record::elsewhere() const {
    Record moved = *this;
    moved.version = FileVersion();
    for (Seen& answer : moved.seen)
        answer.version.clear();
    return moved;
}

bool ServerFile::Record::operator==(const Record& other) const {
    return version == other.version && provenLength == other.provenLength && seen == other.seen &&
           unfinished == other.unfinished && renewsDates == other.renewsDates &&
           renewsWeakTags == other.renewsWeakTags;
}

ServerFile::ServerFile(qint64 serviceSize, const Record& record)
    : serviceSize(serviceSize), known(record) {
    // A held version is the first the next answer's is compared with, unless it is of a
    // kind the server renews (an edited list may hold one).
    const Loose held = looseKind(known.version);
    if (renews(held))
        known.version = FileVersion();
    else if (held != Loose::No)
        renewalOf(held).last = known.version.validator;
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
    dates.last.clear();
    weakTags.last.clear();
    seenInRun.clear();
}

ServerFile::Loose ServerFile::looseKind(const FileVersion& version) {
    if (version.isEmpty() || version.strong)
        return Loose::No;
    return version.isDate() ? Loose::Date : Loose::WeakTag;
}

bool ServerFile::renews(Loose kind) const {
    return (kind == Loose::Date && known.renewsDates) ||
           (kind == Loose::WeakTag && known.renewsWeakTags);
}

FileVersion ServerFile::versionOf(const ServerAnswer& answer) const {
    const FileVersion version = answer.version();
    return renews(looseKind(version)) ? FileVersion() : version;
}

// Once a kind of loose version changed twice, it is a dynamic server's: the record says so
// for later runs, and what that kind named is forgotten, so that the server's next answers
// continue the bytes on disk.
void ServerFile::noteRenewal(const ServerAnswer& answer) {
    const FileVersion version = answer.version();
    const Loose kind = looseKind(version);
    if (kind == Loose::No || renews(kind))
        return;
    Renewal& renewal = renewalOf(kind);
    const bool changed = !renewal.last.isEmpty() && version.validator != renewal.last;
    renewal.last = version.validator;
    if (!changed || ++renewal.changes < kRenewedChanges)
        return;
    (kind == Loose::Date ? known.renewsDates : known.renewsWeakTags) = true;
    forget(kind);
}

// The answers seen keep no strength with their validators: any date among them may be an
// unsettled one, so every date goes; "W/" marks a weak tag.
void ServerFile::forget(Loose kind) {
    const auto ofKind = [kind](const QByteArray& validator) {
        return kind == Loose::Date ? isDate(validator) : validator.startsWith("W/");
    };
    if (looseKind(known.version) == kind)
        known.version = FileVersion();
    for (Seen& other : known.seen) {
        if (ofKind(other.version))
            other.version.clear();
    }
    for (QByteArray& other : seenInRun) {
        if (ofKind(other))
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

#pragma once
// What a download run knows of the server's file, and the verdict on each answer.
//
// Bytes on disk are continued only where the bytes prove it. A resume asks for the file from
// a stretch before the end of the bytes on disk (the last kStretch of them, or all when
// fewer) and compares what comes of that stretch with the disk before it appends anything:
// another file is continued only where it holds the same bytes there. A strong version
// (a strong ETag, or a Last-Modified date at least a minute older than its answer) of the
// bytes, named at this location, also goes out as If-Range, and an answer that names another
// one is another version. Weak versions (weak ETags, dates that may not have settled) promise
// no bytes, and a server may renew them at every answer: they name nothing here.
//
// What is on disk × what a resumed answer (a part, or a refusal) names → what the run does,
// in the order the checks are made (admit, judge):
//
//  on disk                          the answer names                       the run
//  -------------------------------  -------------------------------------  ------------------
//  nothing                          anything                               takes it
//  bytes                            (a whole answer)                       compares it with
//                                                                          them as it passes
//  bytes shown not to be the        anything                               asks for the whole
//    server's (Record::wholeNeeded)
//  bytes of strong version V        another strong version                 asks for the whole
//  bytes                            another length, or a total short of    tells (Changed)
//                                   the bytes on disk
//  bytes of V                       V, or no strong version                verifies the stretch
//  bytes of no version known        anything                               verifies the stretch
//
// A whole answer over bytes on disk is compared with them byte for byte as it passes them,
// and writes none of them again: the file is its own only from its first byte that differs
// from them (other bytes there show another file than the one every earlier answer was of,
// and what stood past goes) or goes past them. So an answer that brings nothing, or ends
// within them as they are, leaves them standing, and a record that says what they are; one
// that completes within them ends the file where it ended. Bytes that can't be read prove
// nothing: the answer's replace them.
//
// A stretch that came as on disk continues them; one that differs asks for the whole file
// (the run goes on: the whole answer's length is compared with what is known, and tells
// when it is another). Either way, bytes that differ from the disk's show another file, and
// what was seen of the old one goes (the whole answers seen, and a length proven without
// this answer's); once an answer had shown the bytes on disk not to be the server's, what
// answers showed since is of the file the server has (the range of a part of it, its
// total), and the other bytes of a later answer take none of it back. Nor do they take
// back what a part that brought no byte of its stretch showed: it is tied to no file, and
// may have been of the one that replaced the disk's.
// Nothing of the stretch is written, counted as progress or held against
// the part's range; an answer cut within it wrote nothing. A line that cuts every answer
// within the stretch would bring the file no further: after such a cut the stretch shrinks
// below what came (to half of it, by three quarters at most; Record::stretch), so that an
// answer cut alike brings the file further, and it grows back, twice as long at each answer
// that brought the file further and ended cleanly. It never shrinks below kLeastStretch
// (all of fewer bytes on disk), which a shorter one could not prove: an answer cut within
// that is a cut like any other, retried until the run's attempts are spent.
//
// The run knows the file's length as the service gave it, as an answer proved it, or not
// at all. A proof is a whole answer's length, a part's or a refusal's total (also of one
// refused as another version, or whose stretch differs: it says where that version ends,
// once its headers came), a whole answer's last chunk, or two whole answers that ended
// alike with the connection and name no two strong versions. A proof holds for the strong
// version its answer named: an answer that proves nothing (a whole answer that ended with
// the connection) never unlearns it, and none completes a file shorter than it; a whole
// answer of another version does, and so do bytes of its version past it (of an answer
// that ended cleanly or not). A whole answer that ended with the connection and agrees with
// nothing is only seen: a cut ends that way too. An end seen is no end once bytes of the
// file went past it, an answer's or those on disk that a request resumes; nor is an end
// short of where an answer that may be of its version went before (the bytes on disk,
// unless shown not to be the server's, or an end seen): a file's end lies past every byte
// of it, and such an answer was cut. An end an answer shows short of the bytes on disk (a
// part's range) shows them not to be the server's past it: they no longer count, and
// their length never takes that end back. A length an answer states (its Content-Length, its
// last chunk, its total) is its own version's, whatever went past it before: that was
// another version.
// Versions belong to the location they came from: another location is another resource,
// whose versions compare with nothing held (Record::elsewhere). The lengths its answers
// proved or showed still count, and bytes shown not to be the server's stay so.
// What decides later verdicts and no request can ask again is the Record, which the
// history keeps with the job, so that a restart judges as the run would have. None of it
// is needed to keep two files apart: a record that lags the disk (a kill before the list
// was written) costs a request, or a whole transfer, at most.
//
// Before the first request of a run, bytes on disk at the service's size are the whole
// file (wholeOnDisk), unless the last answer that wrote them did not end cleanly, or they
// can't be continued.
// An answer's verdict, once it ended (judge), by its kind and in the order the checks are
// made:
//
//  answer                                   verdict
//  ---------------------------------------  --------------------------------------------
//  none came                                retried
//  whole of another length than the size    Changed (nothing written)
//  whole past the service's size            Changed
//  whole, cut (libcurl saw it)              retried: a cut never completes
//  whole, with a length                     Completed when all of it came; else retried
//  whole, in chunks, the last chunk came    Completed, whatever length it names; Changed
//                                           when not the service's size
//  whole, ended with the connection         with the service's size: Completed at it, else
//                                           retried (a cut). Else, with a length proven for
//                                           its version: Completed at it, retried short of
//                                           it (past it, the proof is unlearnt). Without:
//                                           retried (a cut) short of where an answer that
//                                           may be of its version went (the bytes on disk,
//                                           an end seen); Completed when an earlier such
//                                           answer agrees in length and names no other
//                                           version; else the first of its version at this
//                                           location in the run (or of other bytes than the
//                                           disk held) asks again at once, later ones are
//                                           retried
//  part whose range ends within the bytes   asks for the whole file: the server's file
//    on disk, cut or not, of another        ends there now, and they are not its bytes
//    version or of one with no length       past it; ends seen and a length proven past
//    known                                  its range, of whatever version, are forgotten
//  part not from where the request asked    retried
//  part the table above asks the whole for, asks for the whole file; its total is proven
//    or whose stretch differs from the disk for its version
//  part of another length or total than    Changed (nothing written)
//    known for its version, or a total
//    short of the bytes on disk
//  part past its range                      retried
//  part, cut (libcurl saw it; also within   retried
//    the stretch)
//  part whose range ends within the         Changed (another length than the one known)
//    stretch, all of it as on disk
//  part ending before its range does, past  retried
//    the bytes on disk or within its stretch
//  part up to its range's end               Completed at the known length. Where an answer
//                                           ended cleanly at the same byte, nothing written
//                                           since (the server said twice that its file ends
//                                           there): Changed when a length is known; else
//                                           Completed, or, short of where an answer that may
//                                           be of its version went, asks for the whole
//                                           file. Else asks again
//  refusal of no range                      retried
//  refusal the table above asks the whole   asks for the whole file; its total is proven
//    for                                    for its version (without one, as below, the
//                                           file ends before the stretch asked for)
//  refusal with a total                     Changed when another length than the one
//                                           known for its version, or short of the bytes
//                                           on disk; else
//                                           retried (it refused a range within its file),
//                                           and its total is proven
//  refusal without a total                  asks for the whole file: the file ends before
//                                           the stretch asked for, so not where the bytes
//                                           on disk do, nor where an end seen or a length
//                                           proven past it lies, of whatever version
//                                           (forgotten); where before it, a 416 does not
//                                           say
//  403                                      a new location
//  3xx                                      Redirected: ends at once
//  other errors, other successes            retried
//  malformed lengths or ranges              retried
//
// Asking again at once is bounded: once kQuickAsks such answers in a row wrote nothing,
// the next is retried as an unavailable service; and after kQuickAsks whole answers that
// ended with the connection in a run, none is the first of its version any more.
// Changed is the one verdict that gives up for good: only a proven other length, or bytes
// on disk past the file's proven end, lead to it.
#include "download/serveranswer.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

class ServerFile {
public:
    // A whole answer that ended with the connection, as far as it went; or a part that named
    // no total, as far as its range went.
    struct Seen {
        qint64 length = 0;
        QByteArray version; // its strong validator; empty when it named none
        // Shown by a part that brought no byte of its stretch: it may be of the file the
        // server had, or of one that replaced it, and bytes of another file than the disk's
        // don't take it back.
        bool untied = false;
        bool operator==(const Seen& other) const {
            return length == other.length && version == other.version && untied == other.untied;
        }
    };
    // What the runs learnt of the server's file that no request can ask again.
    struct Record {
        // The strong validator the answer that wrote the bytes on disk named at this
        // location; empty when it named none.
        QByteArray version;
        qint64 provenLength = -1; // the file's length as an answer proved it
        QByteArray provenVersion; // the strong version that answer named; empty: none
        // Proven by a part that brought no byte of its stretch (as Seen::untied).
        bool provenUntied = false;
        // The newest kMaxSeen ends seen: of whole answers that ended with the connection, and
        // of the ranges of parts that named no total.
        QVector<Seen> seen;
        bool unfinished = false;  // the last answer that wrote to the file did not end cleanly
        bool wholeNeeded = false; // the bytes on disk are not the server's: only a whole answer
        // How much of the bytes on disk a resume asks for again, once a line cut answers
        // within the stretch: kLeastStretch at least; 0: kStretch.
        qint64 stretch = 0;

        // As it stands for another location: its versions compare with nothing held.
        Record elsewhere() const;
        bool operator==(const Record& other) const;
        bool operator!=(const Record& other) const { return !(*this == other); }
    };
    static constexpr int kMaxSeen = 16;
    static constexpr int kQuickAsks = 3;
    // How much of the bytes on disk a resume asks for again, to compare.
    static constexpr qint64 kStretch = 64 * 1024;
    // A line that cuts answers within the stretch shrinks it to no less than this (all of
    // fewer bytes on disk): a shorter one would prove too little of them.
    static constexpr qint64 kLeastStretch = 4 * 1024;

    enum class Verdict {
        Completed,
        Changed,  // the server's file is not the one the size or the bytes on disk are of
        AskAgain, // nothing failed, but the file's end is not proven: ask at once
        AskWhole, // the bytes on disk can't be continued: ask for the whole file at once
        Retry,    // a failure: retried after a wait
        NewLocation,
        Redirected,
    };
    // What the user is told of a Retry.
    enum class Failure { None, Cut, Misplaced, Unavailable, Malformed, TooMuch };
    struct Judgement {
        Verdict verdict;
        Failure failure = Failure::None;
    };

    // What the run does with an answer's body, decided on its headers: nothing, the whole
    // file afresh, or a part whose stretch is compared with the disk before the rest is
    // appended.
    enum class Take { Nothing, Whole, Part };
    enum class Refused { None, Misplaced, OtherVersion, OtherLength };
    struct Admission {
        Take take = Take::Nothing;
        Refused refused = Refused::None;
    };
    // How an answer ended, as the run saw it.
    struct Ending {
        bool clean = true;     // libcurl saw no cut
        bool overran = false;  // its body went past where the file may end
        bool ranged = false;   // the request asked for the bytes from a stretch on
        bool differed = false; // the stretch it brought is not what is on disk
        // A whole answer brought other bytes than the disk held where the stretch stood.
        bool otherBytes = false;
        bool took = false;   // its bytes were taken for the file's (take())
        bool wrote = false;  // some of its body went to the file
        qint64 compared = 0; // of its body, the bytes compared with the stretch
        qint64 local = 0;    // bytes on disk now
        // Where its body reached in the file: a whole answer's counted from the file's
        // first byte, whether written or found on disk as it is; a part's, `local`.
        qint64 reached = 0;
    };

    // `serviceSize` -1 when the service gave none.
    ServerFile(qint64 serviceSize, const Record& record);

    // The length the service gave, -1 when none.
    qint64 sizeGiven() const { return serviceSize; }
    // The length the file must end with, when known: the service's, else a proven one.
    qint64 knownLength() const { return serviceSize >= 0 ? serviceSize : known.provenLength; }
    const Record& record() const { return known; }
    // Where a request resuming `local` bytes on disk starts: a stretch before their end.
    qint64 resumeFrom(qint64 local) const;
    // What a request resuming the bytes on disk sends as If-Range: their strong version.
    QByteArray ifRange() const { return known.version; }
    // Before any request: `local` bytes on disk are the whole file.
    bool wholeOnDisk(qint64 local) const;
    // The bytes on disk can't be continued: the next request asks for the whole file.
    bool asksWhole() const { return known.wholeNeeded; }
    // The run goes on at another location: its record as it stands there.
    void movedTo();

    // Decided on the answer's headers: a part must start at `from`, where the request asked,
    // with `local` bytes on disk.
    Admission admit(const ServerAnswer& answer, qint64 from, qint64 local);
    // The admitted answer's bytes are about to reach the file (a whole answer's before its
    // body, a part's once its stretch came as on disk): it is what the run knows now.
    void take(const ServerAnswer& answer, Take take);
    // Once the answer ended; every attempt of the run is judged, also one that got none.
    Judgement judge(const ServerAnswer& answer, const Admission& admission, const Ending& ending);

private:
    Judgement verdictOn(const ServerAnswer& answer, const Admission& admission,
                        const Ending& ending, qint64 cleanBefore);
    Judgement judgeWhole(const ServerAnswer& answer, qint64 local);
    Judgement judgePart(const ServerAnswer& answer, qint64 local, qint64 compared,
                        qint64 cleanBefore);
    Judgement judgeRefusal(const ServerAnswer& answer, bool ranged, qint64 local);
    // The table above: false where the answer can't continue the bytes on disk, whatever
    // they hold.
    bool mayContinue(const ServerAnswer& answer) const;
    // The length the file must end with, as far as the answer's version is known to have
    // it: the service's, else one proven of a version the answer may be of.
    qint64 lengthFor(const ServerAnswer& answer) const;
    void prove(qint64 length, const ServerAnswer& answer);
    void proveTotal(const ServerAnswer& answer);
    void unprove();
    // Bytes of a file of `version` reach `length`: no end seen of a version it may be lies
    // before.
    void noEndBefore(qint64 length, const QByteArray& version);
    // An answer of `version` ended at `end`, or said its bytes go that far.
    void see(qint64 end, const QByteArray& version, bool untied = false);
    // The server's file ends at `end` at most now, whatever version earlier answers named:
    // the ends seen and a length proven past it were another file's.
    void endsBy(qint64 end);
    // How far the answers of a version `version` may be went, as far as nothing showed
    // them to be of another file: the bytes on disk before the answer, the ends seen.
    qint64 reachedBy(const QByteArray& version) const;
    bool seenAlike(qint64 length, const QByteArray& version) const;

    qint64 serviceSize;
    Record known;
    qint64 cleanEnd = -1; // where an answer that ended cleanly left the file, nothing written since
    int quickAsks = 0;    // answers in a row that asked again at once and wrote nothing
    int closedInRun = 0;  // whole answers in the run that ended with the connection
    qint64 asked = 0;     // the stretch the last part admitted came with
    qint64 askedFrom = 0; // where the last request asked the body to start
    // The bytes on disk before the answer, and the version they are of: 0 when they are
    // shown not to be the server's.
    qint64 diskBefore = 0;
    QByteArray diskVersion;
    bool diskShownOther = false; // an answer before this one showed them not to be the server's
    // The versions of the answers seen at this location, since bytes last showed another file.
    QVector<QByteArray> seenInRun;
};

#pragma once
// What a download run knows of the server's file, and the verdict on each answer.
//
// The run knows the file's length as the service gave it, as an answer proved it, or not
// at all. A proof is a whole answer's length, a part's or a refusal's total (also of one
// refused as another version: it says where that version ends), a whole answer's last
// chunk, or two whole answers that ended alike with the connection and name no two
// versions. A proof holds for the version its answer named: an answer that proves nothing
// (a whole answer that ended with the connection) never unlearns it, and none completes a
// file shorter than it; a whole answer of another version, or one that went past it,
// does. A whole answer that ended with the connection and agrees with nothing is only
// seen: a cut ends that way too.
// It knows the version of the bytes on disk when the answer that wrote them named one, in
// any way (FileVersion): all of them tell versions apart, only a strong one goes out as
// If-Range. Weak versions (weak ETags, unsettled dates) promise no bytes: once they changed
// at kRenewedChanges answers in a row, over the runs, they are renewed at every answer, as a
// dynamic server's are, and name nothing from then on. An answer that names the last one
// again, at another moment (a date of the moment repeats within its second), shows that
// the server keeps its versions: they are held and compared again (bytes all written under
// the one named again go on; bytes of several are asked for whole). Meanwhile bytes of such
// versions are of no known version: an answer naming nothing continues them (a server that
// names nothing is believed alike), one that names a version that promises bytes does not.
// Once an answer showed that the bytes on disk can't be continued, only a whole answer
// replaces them (Record::wholeNeeded), at whichever location and after a restart too.
// The version belongs to the location it came from: another location is another
// resource, whose versions compare with nothing (Record::elsewhere). The lengths its
// answers proved or showed still count.
// What decides later verdicts and no request can ask again is the Record, which the
// history keeps with the job, so that a restart judges as the run would have.
//
// Before the first request of a run, bytes on disk at the service's size are the whole
// file (wholeOnDisk), unless the last answer that wrote them did not end cleanly, or they
// can't be continued.
// An answer's bytes go to the file only when its headers admit them (admit). Its verdict,
// once it ended (judge), by its kind and in the order the checks are made:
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
//                                           Completed when an earlier such answer agrees in
//                                           length and names no other version; else the
//                                           first of its version at this location in the
//                                           run asks again at once, later ones are retried
//  part starting elsewhere, or nowhere      retried
//  part that can't continue the bytes on    asks for the whole file; its total is proven
//    disk: of another version than theirs,  for its version
//    or naming none; naming one where they
//    are of no known version; or once they
//    can't be continued
//  part of another length or total          Changed (nothing written)
//  part past its range                      retried
//  part, cut (libcurl saw it)               retried
//  part ending before its range does        retried
//  part up to its range's end               Completed at the known length; else asks again
//  refusal of no range                      retried
//  refusal that can't continue the bytes    asks for the whole file; its total is proven
//    on disk (as a part)                    for its version
//  refusal with a total                     Changed when another length than the known
//                                           one, or shorter than the bytes on disk;
//                                           Completed at the bytes on disk; else retried,
//                                           and its total is proven
//  refusal without a total                  Completed at the known length. Else the file
//                                           ends where the bytes on disk do when they are
//                                           of the version it names, or where the previous
//                                           answer ended cleanly: Completed when no length
//                                           is known, else Changed. Else asks for the
//                                           whole file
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
    // A whole answer that ended with the connection, as far as it went.
    struct Seen {
        qint64 length = 0;
        QByteArray version; // its validator; empty when it named none
        bool operator==(const Seen& other) const {
            return length == other.length && version == other.version;
        }
    };
    // What the runs learnt of the server's file that no request can ask again.
    struct Record {
        FileVersion version;      // of the bytes on disk
        qint64 provenLength = -1; // the file's length as an answer proved it
        QByteArray provenVersion; // the version that answer named; empty: none
        QVector<Seen> seen;       // the newest kMaxSeen
        bool unfinished = false;  // the last answer that wrote to the file did not end cleanly
        bool wholeNeeded = false; // the bytes on disk can't be continued: only a whole answer
        // The last weak version an answer named, with that answer's Date, and at how many
        // answers in a row they changed, over the runs: at kRenewedChanges, they name
        // nothing, until an answer names the last one again.
        QByteArray lastWeak;
        QByteArray lastWeakDate;
        int weakChanges = 0;

        // As it stands for another location: its versions compare with nothing held.
        Record elsewhere() const;
        bool operator==(const Record& other) const;
        bool operator!=(const Record& other) const { return !(*this == other); }
    };
    static constexpr int kMaxSeen = 16;
    static constexpr int kRenewedChanges = 2;
    static constexpr int kQuickAsks = 32;

    enum class Verdict {
        Completed,
        Changed,    // the server's file is not the one the size or the bytes on disk are of
        AskAgain,   // nothing failed, but the file's end is not proven: ask at once
        AskWhole,   // the bytes on disk can't be continued: ask for the whole file at once
        Retry,      // a failure: retried after a wait
        NewLocation,
        Redirected,
    };
    // What the user is told of a Retry.
    enum class Failure { None, Cut, Misplaced, Unavailable, Malformed, TooMuch };
    struct Judgement {
        Verdict verdict;
        Failure failure = Failure::None;
    };

    // Whether the answer's bytes go to the file, as the whole file or as a part of it.
    enum class Take { Nothing, Whole, Part };
    enum class Refused { None, Misplaced, OtherVersion, OtherLength };
    struct Admission {
        Take take = Take::Nothing;
        Refused refused = Refused::None;
    };
    // How an answer ended, as the run saw it.
    struct Ending {
        bool clean = true;    // libcurl saw no cut
        bool overran = false; // its body went past where the file may end
        bool ranged = false;  // the request asked for the bytes from the file's end on
        bool wrote = false;   // some of its body went to the file
        qint64 local = 0;     // bytes on disk now
    };

    // `serviceSize` -1 when the service gave none.
    ServerFile(qint64 serviceSize, const Record& record);

    // The length the service gave, -1 when none.
    qint64 sizeGiven() const { return serviceSize; }
    // The length the file must end with, when known: the service's, else a proven one.
    qint64 knownLength() const { return serviceSize >= 0 ? serviceSize : known.provenLength; }
    const Record& record() const { return known; }
    // What a request resuming the bytes on disk sends as If-Range: only a strong version.
    QByteArray ifRange() const;
    // Before any request: `local` bytes on disk are the whole file.
    bool wholeOnDisk(qint64 local) const;
    // The bytes on disk can't be continued: the next request asks for the whole file.
    bool asksWhole() const { return known.wholeNeeded; }
    // The run goes on at another location: its record as it stands there. Whether weak
    // versions are renewed at every answer is the service's way, and still known.
    void movedTo();

    // Decided on the answer's headers, with `offset` bytes on disk.
    Admission admit(const ServerAnswer& answer, qint64 offset);
    // The admitted answer's bytes are about to reach the file: it is what the run knows now.
    void take(const ServerAnswer& answer, Take take);
    // Once the answer ended; every attempt of the run is judged, also one that got none.
    Judgement judge(const ServerAnswer& answer, const Admission& admission, const Ending& ending);

private:
    Judgement verdictOn(const ServerAnswer& answer, const Admission& admission,
                        const Ending& ending, qint64 cleanBefore);
    Judgement judgeWhole(const ServerAnswer& answer, qint64 local);
    Judgement judgePart(const ServerAnswer& answer, qint64 local);
    Judgement judgeRefusal(const ServerAnswer& answer, bool ranged, qint64 local,
                           qint64 cleanBefore);
    bool renewsWeak() const { return known.weakChanges >= kRenewedChanges; }
    FileVersion versionOf(const ServerAnswer& answer) const;
    void noteRenewal(const ServerAnswer& answer);
    void forgetWeakVersions();
    bool continues(const ServerAnswer& answer) const;
    // The bytes on disk are of a version that tells them from others.
    bool versionKnown() const;
    void prove(qint64 length, const ServerAnswer& answer);
    void proveTotal(const ServerAnswer& answer);
    bool seenAlike(qint64 length, const QByteArray& version) const;

    qint64 serviceSize;
    Record known;
    qint64 cleanEnd = -1; // where the previous answer, ended cleanly, left the file
    int quickAsks = 0;    // answers in a row that asked again at once and wrote nothing
    QVector<QByteArray> seenInRun; // the versions of the answers seen at this location
};

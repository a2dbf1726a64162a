#pragma once
// What a download run knows of the server's file, and the verdict on each answer.
//
// The run knows the file's length as the service gave it, as an answer of the run proved
// it, or not at all. A proof is a whole answer's Content-Length, a part's or a refusal's
// total, a whole answer's last chunk, or two whole answers that ended alike with the
// connection and name no two versions. A whole answer that ended with the connection and
// agrees with nothing is only seen: a cut ends that way too.
// It knows the version of the bytes on disk when the answer that wrote them named one
// with a strong validator (ServerAnswer::version). The version belongs to the location it
// came from: another location is another resource, whose versions compare with nothing.
//
// An answer's bytes go to the file only when its headers admit them (admit): a whole
// answer unless its length is not the service's; a part that starts where the file ends,
// names the version held (when one is held) and agrees with the known length. Its verdict,
// once it ended (judge):
//
//  answer                                   verdict
//  ---------------------------------------  --------------------------------------------
//  whole, with a length, all of it came     Completed
//  whole, in chunks, the last chunk came    Completed; Changed when not the service's size
//  whole, ended with the connection         Completed when the service's size, or an
//                                           earlier such answer of its version, agrees;
//                                           else the first asks again at once, later ones
//                                           are retried (a cut)
//  part, up to its range's end              Completed at the known length; else asks again
//  whole or part, cut (libcurl saw it)      retried: a cut never completes
//  whole past the service's size            Changed
//  whole of another length than the size    Changed (nothing written)
//  part past its range                      retried
//  part of another version, or naming none  asks for the whole file
//  part of another length or total          Changed (nothing written)
//  part starting elsewhere                  retried
//  refusal (416) naming another version     asks for the whole file
//  refusal with a total                     Completed when it is the bytes on disk and
//                                           the known length; Changed when another length
//                                           or shorter than the bytes on disk
//  refusal without a total                  the file ends where the bytes on disk do when
//                                           they are of the version it names, or where
//                                           the previous answer ended cleanly: Completed,
//                                           or Changed when short of the known length;
//                                           else asks for the whole file
//  403                                      a new location
//  3xx                                      Redirected: ends at once
//  other errors, other successes            retried
//  malformed lengths or ranges              retried
//
// Changed is the one verdict that gives up for good: only a proven other length, or bytes
// on disk past the file's proven end, lead to it.
#include "download/serveranswer.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

class ServerFile {
public:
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

    // `serviceSize` -1 when the service gave none; `held` the version of the bytes on disk,
    // as the job kept it for its location.
    ServerFile(qint64 serviceSize, const QByteArray& held);

    // The length the service gave, -1 when none.
    qint64 sizeGiven() const { return serviceSize; }
    // The length the file must end with, when known: the service's, else a proven one.
    qint64 knownLength() const { return serviceSize >= 0 ? serviceSize : provenLength; }
    // The version of the bytes on disk: what a request resuming them sends as If-Range.
    QByteArray held() const { return heldVersion; }
    // The run goes on at another location.
    void movedTo() { heldVersion.clear(); }

    // Decided on the answer's headers, with `offset` bytes on disk.
    Admission admit(const ServerAnswer& answer, qint64 offset) const;
    // The admitted answer's bytes are about to reach the file: it is what the run knows now.
    void take(const ServerAnswer& answer, Take take);
    // Once the answer ended: `clean` when libcurl saw no cut, `overran` when its body went
    // past where the file may end, `ranged` when the request asked for a range, `local` the
    // bytes on disk now.
    Judgement judge(const ServerAnswer& answer, const Admission& admission, bool clean,
                    bool overran, bool ranged, qint64 local);

private:
    // A whole answer that ended with the connection, as far as it went.
    struct Seen {
        qint64 length;
        QByteArray version;
    };
    Judgement judgeWhole(const ServerAnswer& answer, qint64 local);
    Judgement judgePart(const ServerAnswer& answer, qint64 local);
    Judgement judgeRefusal(const ServerAnswer& answer, bool ranged, qint64 local,
                           qint64 cleanBefore) const;
    bool seenAlike(qint64 length, const QByteArray& version) const;

    qint64 serviceSize;
    qint64 provenLength = -1;
    QByteArray heldVersion;
    QVector<Seen> seen;
    qint64 cleanEnd = -1; // where the previous answer, ended cleanly, left the file
};

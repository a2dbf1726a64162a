#pragma once
// The bookkeeping both transfer queues share: the jobs in table order, the queued ones in
// the order they will start, the runs that live and the places they hold. Queued jobs start
// in table order, so every change of the table order keeps the pending order in step with
// it. Three counts tell what runs: the live runs (from the start the queue gave them until
// they end, their waits included), the places taken (what a run transfers with; the limit
// counts them: a run that waits, to retry or for another writer of its file, may give its
// place back, and takes one again, before any queued job, before it transfers), and the
// rows transferring (in the transferring state). The models around it announce the changes
// to their views and start the jobs; this part knows nothing of Qt's models. GUI thread
// only.
#include "transfer/roundrunner.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace transferqueue {

// The state codes of a transferring (or starting) job and of a queued one, the same for
// downloads and uploads.
constexpr int kTransferringState = 0;
constexpr int kQueuedState = 1;

// A fraction done as the queue tables show it: rounded up to two decimals, so that one
// byte shows as started, and never above 100.
inline QString percentText(double fraction) {
    const double value = std::min(100.0, std::ceil(fraction * 100.0 * 100.0) / 100.0);
    return QString::number(value, 'g', 6) + QStringLiteral(" %");
}

// The role in which a queue table's status cell gives the state code of its row; how a
// state looks is for the views to say.
constexpr int kStateRole = Qt::UserRole + 1;

} // namespace transferqueue

template <class Job> class TransferQueue {
public:
    QSet<Job*> placesTaken; // runs holding a place: transferring, or on their way to it
    QSet<Job*> liveRuns;    // runs from their start until their end, with a place or without

    // Whether the job's run lives, as the queue counts it or as its thread says.
    bool runs(const Job* job) const {
        return liveRuns.contains(const_cast<Job*>(job)) || job->isRunning();
    }
    // The rows in the transferring state.
    int transferring() const {
        return int(std::count_if(allJobs.begin(), allJobs.end(), [](const Job* job) {
            return job->getState() == transferqueue::kTransferringState;
        }));
    }
    // A live run goes on without its place (it waits).
    void giveBack(Job* job) { placesTaken.remove(job); }
    // A live run that gave its place back wants one again: it is first in line, after the
    // runs that asked before it. False when it has no claim (its run ended, it holds one,
    // or it asked already).
    bool askBack(Job* job) {
        if (!liveRuns.contains(job) || placesTaken.contains(job) || returning.contains(job))
            return false;
        returning.append(job);
        return true;
    }
    // The runs in line for a place back, in the order they will get one.
    const QList<Job*>& inLine() const { return returning; }
    // A run stopped while in line goes on to its end without a place.
    void leaveLine(Job* job) { returning.removeOne(job); }
    // The run ended: its place, if it held one, is free. True when the job was asked to
    // start again meanwhile (startAtEnd): it is to be queued now.
    bool endRun(Job* job) {
        placesTaken.remove(job);
        liveRuns.remove(job);
        returning.removeOne(job);
        return restarts.remove(job);
    }
    // A start asked of a run that was told to stop, or that ends, before its end is back:
    // the job is queued once it is (endRun), so that the start is not dropped. A stop asked
    // meanwhile drops it again.
    void startAtEnd(Job* job) { restarts.insert(job); }
    void dropStart(Job* job) { restarts.remove(job); }

    // The jobs in table order, and the queued ones in the order they will start. Both
    // change only through the members below, which keep an index of each beside it: a
    // queue of tens of thousands of jobs loads, queues and stops in linear time.
    const QList<Job*>& jobs() const { return allJobs; }
    const QList<Job*>& pending() const { return pendingJobs; }

    int size() const { return allJobs.size(); }
    bool holds(int row) const { return row >= 0 && row < allJobs.size(); }
    Job* at(int row) const { return allJobs.at(row); }
    bool contains(Job* job) const { return rows.contains(job); }
    bool isPending(Job* job) const { return waiting.contains(job); }
    // The job's row, or -1. The rows noted for the jobs are checked on use: rows taken out
    // above a job move it up by as many, so it is looked for a little above where it was
    // noted first (a download's progress asks for its row several times a second, and
    // finishing jobs leave the table above the queued ones), and the whole table is noted
    // afresh only when it is not found there (a row moved down, say).
    int rowOf(Job* job) {
        const auto noted = rows.find(job);
        if (noted == rows.end())
            return -1;
        const int from = std::min(noted.value(), int(allJobs.size()) - 1);
        for (int row = from; row >= 0 && row > from - kNearRows; --row) {
            if (allJobs.at(row) == job) {
                noted.value() = row;
                return row;
            }
        }
        for (int i = 0; i < allJobs.size(); ++i)
            rows[allJobs.at(i)] = i;
        return rows.value(job);
    }

    // Of `jobs`, those to add, in order: not null, not in the table, each once. A job
    // that comes back (re-downloaded) is not added twice.
    QList<Job*> notListed(const QList<Job*>& jobs) const {
        QList<Job*> fresh;
        QSet<Job*> seen;
        for (Job* job : jobs) {
            if (job && !rows.contains(job) && !seen.contains(job)) {
                seen.insert(job);
                fresh.append(job);
            }
        }
        return fresh;
    }
    // Appends rows for jobs notListed() gave; the caller announces them.
    void append(const QList<Job*>& fresh) {
        allJobs.reserve(allJobs.size() + fresh.size());
        for (Job* job : fresh) {
            rows.insert(job, allJobs.size());
            allJobs.append(job);
        }
    }

    // Takes a job out of the pending list; false when it was not there.
    bool removePending(Job* job) {
        if (!waiting.remove(job))
            return false;
        pendingJobs.removeOne(job);
        return true;
    }

    // Puts the job of the row into the pending list before the first later row that
    // waits there, so queued jobs start in table order. The pending list already is in
    // table order, so the nearest row on either side that waits there tells the place:
    // queuing rows in table order costs a step each.
    void insertPending(int row) {
        if (!holds(row))
            return;
        Job* job = allJobs.at(row);
        removePending(job);
        waiting.insert(job);
        for (int step = 1;; ++step) {
            const int later = row + step;
            const int earlier = row - step;
            if (later >= allJobs.size() && earlier < 0)
                break;
            if (later < allJobs.size() && waiting.contains(allJobs.at(later))) {
                pendingJobs.insert(pendingJobs.indexOf(allJobs.at(later)), job);
                return;
            }
            if (earlier >= 0 && waiting.contains(allJobs.at(earlier))) {
                Job* before = allJobs.at(earlier);
                if (pendingJobs.last() == before)
                    pendingJobs.append(job);
                else
                    pendingJobs.insert(pendingJobs.indexOf(before) + 1, job);
                return;
            }
        }
        pendingJobs.append(job);
    }

    // The first pending job, taken out of the list to start.
    Job* takeFirstPending() {
        Job* job = pendingJobs.takeFirst();
        waiting.remove(job);
        return job;
    }

    // False when nothing moves (a row outside the table, or the same row).
    bool moveItem(int from, int to) {
        if (!holds(from) || !holds(to) || from == to)
            return false;
        Job* job = allJobs.at(from);
        allJobs.move(from, to);
        if (removePending(job))
            insertPending(to);
        return true;
    }

    // Swaps a row with the one above (step -1) or below (step 1); two queued jobs swap
    // their places in the pending list too. False when the neighbour is outside.
    bool swapWithNeighbour(int row, int step) {
        const int other = row + step;
        if (!holds(row) || !holds(other))
            return false;
        // Two neighbours that both wait stand side by side in the pending list too. (A job
        // waiting inside its own run to retry is no queued one.)
        if (isPending(allJobs.at(row)) && isPending(allJobs.at(other))) {
            const int place = pendingJobs.indexOf(allJobs.at(row));
            pendingJobs.swapItemsAt(place, place + step);
        }
        allJobs.swapItemsAt(row, other);
        return true;
    }

    // Takes rows out of the table and the pending list; the caller announced them.
    void takeRows(int row, int count) {
        for (int i = 0; i < count && holds(row); ++i) {
            Job* job = allJobs.takeAt(row);
            rows.remove(job);
            removePending(job);
            dropSpeed(job);
        }
    }

    // A job being destroyed: only its pointer is used. The row it had, or -1.
    int forget(Job* job) {
        endRun(job);
        removePending(job);
        dropSpeed(job);
        if (liveRuns.isEmpty() && pendingJobs.isEmpty())
            finishedSinceIdle = false;
        return rowOf(job);
    }

    // The summed speed of the jobs in the table, in bytes per second.
    double totalSpeed() const { return speedSum; }

    // Takes the job's current speed into the sum; called on every change the job reports,
    // since any change may follow a stopped tracker (a completion says only "done").
    void noteSpeed(const Job* job) {
        const double now = job->speed();
        const auto known = speeds.find(job);
        const double before = known == speeds.end() ? 0.0 : known.value();
        if (now > 0)
            speeds.insert(job, now);
        else if (known != speeds.end())
            speeds.erase(known);
        speedSum += now - before;
        // Rounding must not leave a trace once nothing moves.
        if (speeds.isEmpty())
            speedSum = 0;
    }

    // Takes the job's last speed out of the sum (it leaves the table).
    void dropSpeed(const Job* job) {
        const auto known = speeds.find(job);
        if (known == speeds.end())
            return;
        speedSum -= known.value();
        speeds.erase(known);
        if (speeds.isEmpty())
            speedSum = 0;
    }

    // Queues every row in table order (the rows may move meanwhile) with `queueRow`.
    template <class QueueRow> void queueAll(QueueRow queueRow) {
        const QList<Job*> all = allJobs;
        for (int i = 0; i < all.size(); ++i) {
            Job* job = all.at(i);
            const int at = i < allJobs.size() && allJobs.at(i) == job ? i : rowOf(job);
            if (at >= 0)
                queueRow(at);
        }
    }

    // Empties the pending list and the line for places, and calls `stop` for every job that
    // runs (its run lives) or waits there.
    template <class Stop> void stopAll(Stop stop) {
        pendingJobs.clear();
        waiting.clear();
        returning.clear();
        restarts.clear();
        const QList<Job*> all = allJobs;
        for (Job* job : all) {
            if (runs(job) || job->getState() == transferqueue::kQueuedState)
                stop(job);
        }
    }

    // Waits, `timeoutMs` in all, for the threads of every job the queue knows.
    void waitForThreads(int timeoutMs) const {
        QSet<Job*> all = placesTaken;
        for (Job* job : allJobs)
            all.insert(job);
        const QDeadlineTimer deadline(timeoutMs);
        for (Job* job : qAsConst(all))
            job->wait(deadline);
    }

    // Whether any of the rows has a run that still lives.
    bool anyRunning(int row, int count) const {
        for (int i = row; i < row + count && holds(i); ++i) {
            if (runs(allJobs.at(i)))
                return true;
        }
        return false;
    }

    // A transfer of the queue finished.
    void noteFinished() { finishedSinceIdle = true; }

    // Gives free places to the runs in line for one back, then to pending jobs. `start`
    // is a pending job's own start, which may end its run before it returns; `goOn` gives a
    // waiting run its place back. `queueEmpty` is called when the last live run has ended
    // and nothing waits for a place, the user has not stopped the queue and a transfer
    // finished since the queue last stood idle: a queue started with nothing to do, or whose
    // jobs all failed, has completed nothing (and powers nothing off). Its receivers may
    // queue jobs again.
    template <class Start, class GoOn, class QueueEmpty>
    void startPending(int maximum, bool stoppedByUser, Start start, GoOn goOn,
                      QueueEmpty queueEmpty) {
        if (pendingJobs.isEmpty() && returning.isEmpty()) {
            // Runs that still live (waiting, or on their way to their end) end later.
            if (!liveRuns.isEmpty())
                return;
            const bool completed = finishedSinceIdle && !stoppedByUser;
            finishedSinceIdle = false; // this run is over; the next starts afresh
            if (!completed)
                return;
            queueEmpty();
            if (pendingJobs.isEmpty())
                return;
        }
        while (placesTaken.size() < maximum && !returning.isEmpty()) {
            Job* job = returning.takeFirst();
            placesTaken.insert(job);
            goOn(job);
        }
        while (placesTaken.size() < maximum && !pendingJobs.isEmpty()) {
            Job* job = takeFirstPending();
            // Counted before the start, which may end the run at once.
            placesTaken.insert(job);
            liveRuns.insert(job);
            start(job);
        }
    }

    // A start that fails at once gives its place back inside the round and asks for
    // another one, which runs after this one instead of nesting ever deeper.
    RoundRunner rounds;

private:
    // How far above its noted row rowOf looks for a job before it notes every row afresh.
    static constexpr int kNearRows = 256;

    QList<Job*> allJobs;     // one per table row, in row order
    QList<Job*> pendingJobs; // queued jobs, in the order they will start
    QHash<Job*, int> rows;   // the jobs of allJobs, each with its row when last noted
    QSet<Job*> waiting;      // the jobs of pendingJobs
    QList<Job*> returning;   // live runs in line for a place back, first come first
    QSet<Job*> restarts;     // runs asked to start again before their end was back

    // The last speed read of each moving job and their sum, so a progress signal costs
    // the same with ten jobs or ten thousand.
    QHash<const Job*, double> speeds;
    double speedSum = 0;
    bool finishedSinceIdle = false;
};

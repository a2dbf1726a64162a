#include "core/servicecallrunner.h"

#include <QThread>
#include <QThreadPool>

namespace {

// Service calls wait on the network, not the processor, and may take up to a call's
// time limit: their own pool keeps them from starving other pooled work. Never deleted:
// a pool's destructor waits for its calls, and the program's end must not (it cancels
// them and waits briefly itself, programexit).
QThreadPool& callPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(8);
        return made;
    }();
    return *pool;
}

// Carries the end of one call from the worker to the GUI thread. Emitting from the
// worker is safe while the window dies: Qt drops the queued delivery of a destroyed
// receiver, and this object lives until its emission has returned.
class CallEnd : public QObject {
    Q_OBJECT
signals:
    void ended();
};

// Where the ends of calls go once emitted, to be deleted on the GUI thread: asked from the
// worker after the emission has returned. Not earlier: a deletion the signal itself asked
// for could run while the emission still reads the object. Not on the worker: that would
// free the delivery's slot beside the GUI thread. And not through end->deleteLater() from
// the worker, which orders the same in a plain build but reads the object there (its
// meta-object) and posts its event from inside Qt: the thread-sanitizer tree, which sees only
// the posts our code makes (tests/sanitizer/qtlocksync.cpp), reports the delete as racing
// with that read. A queued call of our own is seen; it needs a receiver on the GUI thread
// that outlives every worker, hence this object: made on the GUI thread at the first call,
// and never deleted, so that a worker can hand an end over whatever has gone meanwhile.
QObject* endsBin() {
    static QObject* const bin = new QObject;
    return bin;
}

} // namespace

ServiceCallRunner::ServiceCallRunner(QObject* window) : QObject(window) {}

std::optional<quint64> ServiceCallRunner::begin(const QString& action) {
    if (m_running.contains(action))
        return std::nullopt;
    const bool wasIdle = m_running.isEmpty();
    const quint64 call = ++m_lastCall;
    m_running.insert(action, call);
    if (wasIdle)
        emit busyChanged(true);
    return call;
}

bool ServiceCallRunner::start(const QString& action, std::function<void()> work,
                              std::function<void()> deliver) {
    const std::optional<quint64> begun = begin(action);
    if (!begun)
        return false;
    const quint64 call = *begun;

    auto* end = new CallEnd;
    connect(
        end, &CallEnd::ended, this,
        [this, action, call, deliver = std::move(deliver)] {
            if (m_running.value(action) != call)
                return; // dropped
            finish(action);
            deliver();
        },
        Qt::QueuedConnection);
    QObject* const bin = endsBin();
    callPool().start([end, bin, work = std::move(work)] {
        work();
        emit end->ended();
        QMetaObject::invokeMethod(
            bin, [end] { delete end; }, Qt::QueuedConnection);
    });
    return true;
}

void ServiceCallRunner::endTracked(const QString& action, quint64 call) {
    if (m_running.value(action) == call)
        finish(action);
}

void ServiceCallRunner::connectJobEnd(QThread* job, std::function<void()> end) {
    connect(job, &QThread::finished, this, std::move(end));
}

void ServiceCallRunner::finish(const QString& action) {
    m_running.remove(action);
    if (m_running.isEmpty())
        emit busyChanged(false);
}

bool ServiceCallRunner::waitForAllCalls(int msecs) {
    return callPool().waitForDone(msecs);
}

void ServiceCallRunner::dropRunning() {
    if (m_running.isEmpty())
        return;
    m_running.clear();
    emit busyChanged(false);
}

void ServiceCallRunner::drop(const QString& action) {
    if (m_running.remove(action) > 0 && m_running.isEmpty())
        emit busyChanged(false);
}

#include "servicecallrunner.moc"

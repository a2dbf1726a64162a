/*
 * Records each signal a background job emits as a name with its arguments turned into plain
 * values, for a test to read. attach() connects every signal ActionThread declares to the slot of
 * the same signature here, and each slot hands its values to add(), freeing any file records it
 * was given. runToEnd() keeps the test's event loop turning until the job object is destroyed, so
 * entries is read only after the queued deliveries have landed.
 */
#include "tests/joblog.h"

#include <QMetaMethod>
#include <QSignalSpy>

void JobLog::attach(ActionThread* job) {
    const QMetaObject& meta = ActionThread::staticMetaObject;
    // Starting from methodOffset() covers only the signals ActionThread itself declares, not those
    // inherited from QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod signal = meta.method(i);
        if (signal.methodType() != QMetaMethod::Signal)
            continue;
        // A slot with the very same signature must exist here; in debug builds the assertion stops
        // a job signal from going unrecorded.
        const int slotIndex = metaObject()->indexOfSlot(signal.methodSignature());
        Q_ASSERT(slotIndex >= 0);
        connect(job, signal, this, metaObject()->method(slotIndex));
    }
}

bool JobLog::runToEnd(ActionThread* job, const std::function<void(ActionThread*)>& start) {
    // The spy is made before start() so a job that ends at once is still seen; its wait() runs an
    // event loop, which is what delivers the job's queued signals meanwhile.
    QSignalSpy gone(job, &QObject::destroyed);
    start(job);
    return gone.wait(20000);
}

QStringList JobLog::signalNames(bool withProgress) const {
    QStringList names;
    for (const Entry& entry : entries) {
        // Progress entries are dropped unless withProgress is set, so the list holds only the
        // other signals.
        if (withProgress || entry.signal != QLatin1String("setProgressBar"))
            names << entry.signal;
    }
    return names;
}

QList<QVariantList> JobLog::argsOf(const QString& signal) const {
    QList<QVariantList> found;
    for (const Entry& entry : entries) {
        if (entry.signal == signal)
            found << entry.args;
    }
    return found;
}

void JobLog::add(const char* signal, const QVariantList& args) {
    entries.append({QString::fromLatin1(signal), args});
}

QStringList JobLog::takeUrls(QList<brisko::file*>& files) {
    QStringList urls;
    for (brisko::file* file : files)
        urls << QString::fromStdString(file->get_url());
    // The records are deleted and the list cleared, so the caller is left with no pointers to
    // them.
    qDeleteAll(files);
    files.clear();
    return urls;
}

void JobLog::loginSuccess() {
    add("loginSuccess");
}
void JobLog::loginError(int errorCode, QString errorMsg) {
    add("loginError", {errorCode, errorMsg});
}
void JobLog::getUserInfoSuccess(std::shared_ptr<const brisko::user> user) {
    // A null user is kept as an invalid QVariant instead of an e-mail.
    add("getUserInfoSuccess", {user ? QString::fromStdString(user->get_email()) : QVariant()});
}
void JobLog::getUserInfoError(int errorCode, QString errorMsg) {
    add("getUserInfoError", {errorCode, errorMsg});
}
void JobLog::loadFolderTreeSuccess(QList<brisko::file*> listData) {
    QStringList names;
    for (brisko::file* file : listData)
        names << QString::fromStdString(file->get_name());
    qDeleteAll(listData);
    add("loadFolderTreeSuccess", {names});
}
void JobLog::loadFolderTreeError(int errorCode, QString errorMsg) {
    add("loadFolderTreeError", {errorCode, errorMsg});
}
void JobLog::moveSuccess() {
    add("moveSuccess");
}
void JobLog::moveError(int errorCode, QString errorMsg) {
    add("moveError", {errorCode, errorMsg});
}
void JobLog::securedFinish(bool result, bool status, int errorCode, QString errorMsg) {
    add("securedFinish", {result, status, errorCode, errorMsg});
}
void JobLog::createPasswordFileSuccess() {
    add("createPasswordFileSuccess");
}
void JobLog::createPasswordFileError(int errorCode, QString errorMsg) {
    add("createPasswordFileError", {errorCode, errorMsg});
}
void JobLog::createDirectLinkFinish(bool result, bool status, int errorCode, QString errorMsg) {
    add("createDirectLinkFinish", {result, status, errorCode, errorMsg});
}
void JobLog::getAllFileSuccess(QList<brisko::file*> listFile) {
    add("getAllFileSuccess", {takeUrls(listFile)});
}
void JobLog::getAllFileError(QString title, QString listLinkErrors) {
    add("getAllFileError", {title, listLinkErrors});
}
void JobLog::setProgressBar(int value, int max, QString displayString) {
    add("setProgressBar", {value, max, displayString});
}

/*
 * Sets up the upload job tests against the dev service. start() brings the service up and swaps in
 * short waits. It then logs the demo account in through the API client, makes it the global
 * current user and clears the upload settings, so each test begins from defaults; stop() releases
 * the user and the waits. The helpers write seeded local files, build jobs aimed at an account
 * folder, issue upload locations straight from the service and read back the requests those
 * locations received. queuedTo walks the process's own descriptors to measure what its sockets to
 * a port still hold.
 */
#include "tests/uploadfixture.h"

#include "api/userapi.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "tools/devservice/demoaccount.h"
#include "tools/devservice/filecontent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

bool UploadFixture::start(devservice::ServiceOptions options) {
    if (!stand.start(std::move(options)))
        return false;
    timeSource = std::make_unique<ShortWaits>();
    // The lookup is dereferenced unchecked: start() relies on the demo account being present in
    // the service it has just started.
    account = service().accounts().findByLogin(devservice::demo::kEmail)->id;
    brisko::user_api api(&apiClient);
    if (!api.login(devservice::demo::kEmail, devservice::demo::kPassword))
        return false;
    // Deleting first lets start() run again without leaking a user left by an earlier start() that
    // had no stop(); deleting null does nothing.
    delete currentUser;
    currentUser = new RuriDudi(QString::fromStdString(account), devservice::demo::kEmail, "",
                               devservice::demo::kPassword, 5, 1800.0);
    SettingsStore settings;
    // Removing these three settings drops values a setSetting call in an earlier test may have
    // written; the result is whether the sync succeeded.
    settings.remove(SettingsKeys::UploadFailTry);
    settings.remove(SettingsKeys::UseUploadLimit);
    settings.remove(SettingsKeys::UploadLimit);
    return settings.sync();
}

void UploadFixture::stop() {
    // Leaves currentUser null, so a later start() or stop() does not delete it twice.
    delete currentUser;
    currentUser = nullptr;
    timeSource.reset();
}

QString UploadFixture::writeFile(const QString& name, qint64 size, std::uint64_t seed,
                                 std::string* bytes) {
    // The bytes come from the seed starting at offset 0; a failed open or a short write ends the
    // run with qFatal instead of returning a path to a bad file.
    const std::string content =
        devservice::generateContent(seed, 0, static_cast<std::size_t>(size));
    QFile file(files.filePath(name));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), qint64(content.size())) != qint64(content.size()))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    if (bytes)
        *bytes = content;
    return file.fileName();
}

MegaFile UploadFixture::folder(const std::string& path) {
    // A missing folder gives id 0 and link code "0", so a job can still be built for a path the
    // account does not have.
    const auto entry = service().files().findByPath(account, path);
    MegaFile target;
    target.setId(QString::number(entry ? entry->id : 0));
    target.setLinkcode(QString::fromStdString(entry ? entry->linkcode : std::string("0")));
    target.setName(QString::fromStdString(path));
    return target;
}

std::unique_ptr<UploadFile> UploadFixture::job(const QString& path, const QString& realUrl,
                                               const std::string& folderPath) {
    auto upload = std::make_unique<UploadFile>(folder(folderPath), QFileInfo(path).fileName(), path,
                                               QString(), QString(), realUrl);
    upload->setFileSecure(false);
    upload->setFileDirectLink(false);
    upload->setSize(QFileInfo(path).size());
    // Small chunks make even small files take several requests; for example, a 200 KiB file goes
    // as 64, 64, 64 and 8 KiB.
    upload->setChunkSize(kChunk);
    upload->setClock(&frozenClock);
    return upload;
}

QString UploadFixture::issueLocation(std::uint64_t size, std::string* token,
                                     const std::string& name) {
    // Unlike folder(), this dereferences the /Music lookup unchecked, so /Music must exist in the
    // account.
    const std::string issued = service().uploads().issue(
        {account, name, size, service().files().findByPath(account, "/Music")->linkcode, 0});
    if (token)
        *token = issued;
    return QStringLiteral("https://127.0.0.1:%1/up/%2")
        .arg(stand.port())
        .arg(QString::fromStdString(issued));
}

std::vector<devservice::Request> UploadFixture::locationRequests() {
    std::vector<devservice::Request> found;
    // rfind at position 0 is a prefix test, so only targets beginning with /up/ are kept, in the
    // order the service recorded them.
    for (const devservice::Request& request : service().requests().all()) {
        if (request.path().rfind("/up/", 0) == 0)
            found.push_back(request);
    }
    return found;
}

QStringList UploadFixture::locationSteps() {
    QStringList steps;
    // Any method other than GET is shown by its Content-Range, and one without that header shows
    // as "?", so a missing range stays visible in the sequence.
    for (const devservice::Request& request : locationRequests())
        steps << (request.method == "GET"
                      ? QStringLiteral("GET")
                      : QString::fromStdString(request.header("Content-Range").value_or("?")));
    return steps;
}

std::size_t UploadFixture::sent(const std::string& path) {
    return service().requests().forPath(path).size();
}

void UploadFixture::setSetting(const char* key, const QVariant& value) {
    // Each call opens its own store and syncs at once, so a job created afterwards reads the
    // value.
    SettingsStore settings;
    settings.setValue(key, value);
    settings.sync();
}

namespace {

// The most bytes a connection of this process to the loopback at `port` (either address
// family) counts by `request` (SIOCOUTQ: not yet taken by the peer; SIOCOUTQNSD: not yet
// sent). Read from the process's own sockets: the kernel's table of all of the machine's
// sockets can skip one while other programs open and close thousands of connections.
qint64 queuedTo(quint16 port, unsigned long request) {
    qint64 most = 0;
    // QDir::System is needed because socket entries are links to no real file; each entry name is
    // a descriptor number.
    for (const QString& entry : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        const int fd = entry.toInt();
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // Descriptors that are not connected sockets fail getpeername and are skipped, as are
        // listeners.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;
        quint16 peerPort = 0;
        // Only the peer's port is compared, whatever its address, and families other than IPv4 and
        // IPv6 keep port 0.
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
        int queued = 0;
        // The ioctl fills an int with the byte count of the queue that `request` names; the
        // largest over all matching sockets wins, so queues of 0 and 40000 bytes give 40000.
        if (peerPort == port && ioctl(fd, request, &queued) == 0)
            most = std::max<qint64>(most, queued);
    }
    return most;
}

} // namespace

qint64 UploadFixture::unsentTo(quint16 port) {
    return queuedTo(port, SIOCOUTQNSD);
}

qint64 UploadFixture::sendQueueTo(quint16 port) {
    return queuedTo(port, SIOCOUTQ);
}

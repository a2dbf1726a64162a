#include "api/curlhandle.h"
#include "core/proxysettings.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/systemproxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <thread>

class TestProxy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proxyUrl_data();
    void proxyUrl();
    void systemProxyPrefersLowerCase();
    void provider_data();
    void provider();
    void transfersFollowTheChoice();
};

namespace {

void setSettings(const QVariant& mode, const QVariant& host, const QVariant& port) {
    SettingsStore store;
    for (const char* key :
         {SettingsKeys::UseProxy, SettingsKeys::HttpProxy, SettingsKeys::HttpPort})
        store.remove(key);
    if (mode.isValid())
        store.setValue(SettingsKeys::UseProxy, mode);
    if (host.isValid())
        store.setValue(SettingsKeys::HttpProxy, host);
    if (port.isValid())
        store.setValue(SettingsKeys::HttpPort, port);
    QVERIFY(store.sync());
}

// A GET through a fresh handle; returns curl's result.
CURLcode fetch(const QByteArray& url) {
    CURL* handle = utils::create_curl_handle();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 20L);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return result;
}

quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when probe goes
}

} // namespace

void TestProxy::init() {
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
}

void TestProxy::cleanup() {
    init();
    utils::set_proxy_provider(nullptr);
}

void TestProxy::proxyUrl_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("host and port") << "h:3128"
                                   << "h:3128";
    QTest::newRow("blanks") << "  h:3128 "
                            << "h:3128";
    QTest::newRow("scheme and slash") << "http://h:3128/"
                                      << "h:3128";
    QTest::newRow("scheme in capitals") << "HTTP://h:3128"
                                        << "h:3128";
    QTest::newRow("user info") << "http://user:p%40ss@proxy.lan:8080/"
                               << "proxy.lan:8080";
    QTest::newRow("user only") << "http://user@h:3128"
                               << "h:3128";
    QTest::newRow("path") << "http://h:3128/some/path"
                          << "h:3128";
    QTest::newRow("no port") << "h"
                             << "";
    QTest::newRow("empty port") << "http://h:/"
                                << "";
    QTest::newRow("no host") << ":3128"
                             << "";
    QTest::newRow("socks") << "socks5://s:1080"
                           << "";
    QTest::newRow("https proxy") << "https://p:443"
                                 << "";
}

void TestProxy::proxyUrl() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::proxyHostPort(value), expected);
}

void TestProxy::systemProxyPrefersLowerCase() {
    QCOMPARE(getSystemProxy(), QString());
    qputenv("HTTP_PROXY", "http://upper:1111");
    QCOMPARE(getSystemProxy(), QString("upper:1111"));
    qputenv("http_proxy", "http://lower:2222/");
    QCOMPARE(getSystemProxy(), QString("lower:2222"));
    qputenv("http_proxy", "");
    QCOMPARE(getSystemProxy(), QString("upper:1111"));
}

void TestProxy::provider_data() {
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<QVariant>("manualHost");
    QTest::addColumn<QVariant>("manualPort");
    QTest::addColumn<QByteArray>("environment"); // http_proxy
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    const QVariant none;
    // Rows that use no proxy must leave the outputs as they were ("keep", 7).
    QTest::newRow("mode missing") << none << none << none << QByteArray("h:1") << false << "keep"
                                  << 7;
    QTest::newRow("mode 0 ignores the environment")
        << QVariant(0) << none << none << QByteArray("h:1") << false << "keep" << 7;
    QTest::newRow("mode 3") << QVariant(3) << QVariant("m") << QVariant(1) << QByteArray() << false
                            << "keep" << 7;
    QTest::newRow("mode not a number")
        << QVariant("x") << none << none << QByteArray("h:1") << false << "keep" << 7;
    QTest::newRow("system") << QVariant(1) << none << none << QByteArray("h:3128") << true << "h"
                            << 3128;
    QTest::newRow("system with scheme and user")
        << QVariant(1) << none << none << QByteArray("http://u:p@proxy.lan:8080/") << true
        << "proxy.lan" << 8080;
    QTest::newRow("system off") << QVariant(1) << QVariant("m") << QVariant(9) << QByteArray()
                                << false << "keep" << 7;
    QTest::newRow("system without port")
        << QVariant(1) << none << none << QByteArray("h") << false << "keep" << 7;
    QTest::newRow("system port not a number")
        << QVariant(1) << none << none << QByteArray("h:abc") << true << "h" << 0;
    QTest::newRow("system socks") << QVariant(1) << none << none << QByteArray("socks5://s:1080")
                                  << false << "keep" << 7;
    QTest::newRow("manual") << QVariant(2) << QVariant("proxy.local") << QVariant(3128)
                            << QByteArray("env:1") << true << "proxy.local" << 3128;
    QTest::newRow("manual empty host")
        << QVariant(2) << QVariant("") << none << QByteArray() << true << "" << 0;
    QTest::newRow("manual port cut to 16 bits")
        << QVariant(2) << QVariant("p") << QVariant(65536 + 80) << QByteArray() << true << "p"
        << 80;
}

void TestProxy::provider() {
    QFETCH(QVariant, mode);
    QFETCH(QVariant, manualHost);
    QFETCH(QVariant, manualPort);
    QFETCH(QByteArray, environment);
    QFETCH(bool, used);
    QFETCH(QString, host);
    QFETCH(int, port);
    setSettings(mode, manualHost, manualPort);
    if (!environment.isEmpty())
        qputenv("http_proxy", environment);
    std::string outHost = "keep";
    unsigned short outPort = 7;
    QCOMPARE(applyProxySettings(outHost, outPort), used);
    QCOMPARE(QString::fromStdString(outHost), host);
    QCOMPARE(int(outPort), port);
}

// The whole chain: settings, the provider, the handle factory and libcurl. The
// "proxy" is a loopback listener that answers whatever it is asked.
void TestProxy::transfersFollowTheChoice() {
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.serverPort()));
    const QByteArray target = "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/x";
    utils::set_proxy_provider(applyProxySettings);

    setSettings(1, QVariant(), QVariant());
    CURLcode result = CURLE_OK;
    std::thread client([&] { result = fetch(target); });
    QVERIFY(proxy.waitForNewConnection(20000));
    QTcpSocket* socket = proxy.nextPendingConnection();
    QByteArray request;
    while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(20000))
        request += socket->readAll();
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->waitForBytesWritten(5000);
    client.join();
    QVERIFY2(request.startsWith("GET " + target + " HTTP/1.1"), request.constData());
    QCOMPARE(result, CURLE_OK);
    delete socket;

    // "No proxy" must not fall back to the environment's proxy.
    setSettings(0, QVariant(), QVariant());
    result = fetch(target);
    QCOMPARE(result, CURLE_COULDNT_CONNECT);
    QVERIFY(!proxy.waitForNewConnection(200));
}

QTEST_GUILESS_MAIN(TestProxy)
#include "test_proxy.moc"

#pragma once
// Links the toolkit opens by itself (a label's link with openExternalLinks, any
// QDesktopServices::openUrl) go through the program's own way of starting programs
// (platform::openUrl), as every other start does: the toolkit's launcher would hand the
// browser every descriptor of ours, a download's open file among them.
#include <QObject>
#include <QUrl>

class LinkOpener : public QObject {
    Q_OBJECT
public:
    // Opens web, mail and local-file links from now on, for as long as it lives.
    explicit LinkOpener(QObject* parent = nullptr);
    ~LinkOpener() override;

public slots:
    void open(const QUrl& url);
};

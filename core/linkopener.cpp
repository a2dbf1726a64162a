/*
 * Registers this object as the handler for web, mail and local-file links; the destructor
 * unregisters the same schemes, so each link the toolkit opens meanwhile reaches
 * platform::openUrl.
 */
#include "core/linkopener.h"

#include "platform/systemactions.h"

#include <QDesktopServices>

namespace {

const char* const kSchemes[] = {"http", "https", "mailto", "file"};

} // namespace

LinkOpener::LinkOpener(QObject* parent) : QObject(parent) {
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

LinkOpener::~LinkOpener() {
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void LinkOpener::open(const QUrl& url) {
    // Local files go over as their plain string, while every other link is passed fully
    // percent-encoded.
    platform::openUrl(url.isLocalFile() ? url.toString() : url.toString(QUrl::FullyEncoded));
}

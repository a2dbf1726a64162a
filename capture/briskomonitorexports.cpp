// The entry points of libBriskoMonitor.so, named as a component server's are.
#include "capture/briskomonitor.h"
#include "platform/registry.h"
#include "platform/rootsession.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

QString ownPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownPath), &info) && info.dli_fname)
        return QFile::decodeName(info.dli_fname);
    return QString();
}

// Loaded into a browser of root's with another user's environment: the registry and the
// settings are that user's files, which root leaves alone, so every entry point refuses.
bool refused() {
    static const bool refused = platform::refuseRootInAnotherUsersSession(
        QFileInfo(ownPath()).absolutePath() + QStringLiteral("/lang"));
    return refused;
}

com::BriskoMonitorModule& module() {
    static com::BriskoMonitorModule instance(platform::userRegistry(), ownPath());
    return instance;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() {
    if (refused())
        return com::S_OK;
    return module().canUnloadNow();
}

__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(const com::Guid* clsid,
                                                                      const com::Guid* iid,
                                                                      void** object) {
    if (!clsid || !iid)
        return com::E_INVALIDARG;
    if (refused()) {
        if (object)
            *object = nullptr;
        return com::E_ACCESSDENIED;
    }
    return module().getClassObject(*clsid, *iid, object);
}

__attribute__((visibility("default"))) com::HRESULT DllRegisterServer() {
    if (refused())
        return com::E_ACCESSDENIED;
    return module().registerServer();
}

__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() {
    if (refused())
        return com::E_ACCESSDENIED;
    return module().unregisterServer();
}

__attribute__((visibility("default"))) com::HRESULT DllInstall(int install,
                                                               const char16_t* commandLine) {
    if (refused())
        return com::E_ACCESSDENIED;
    return module().install(install != 0, commandLine);
}

} // extern "C"

/*
 * Owns the process's single CurlHttp and lends its raw pointer to the services that make web
 * requests. Install creates and hands it out; Shutdown withdraws it, after which another Install
 * makes a new one.
 */
#include "app/WebClients.h"

#include <memory>

#include "app/services/ABManager.h"
#include "app/services/RemoteSettings.h"
#include "engine/web/CurlHttp.h"
#include "online/session/WebUploadHelper.h"
#include "saves/SaveManager.h"
#include "saves/catalog/MapsServerClient.h"

namespace {

std::unique_ptr<CurlHttp>& Client() {
    static std::unique_ptr<CurlHttp> client;
    return client;
}

}  // namespace

IHttp& WebClients::Install() {
    std::unique_ptr<CurlHttp>& client = Client();
    if (!client) {
        CurlHttpOptions options;
        options.maxRedirects = 0;
        client = std::make_unique<CurlHttp>(options);
    }
    WebUploadHelper::Http = client.get();
    SaveManager::Instance().Http = client.get();
    RemoteSettings::Http = ABManager::Http = client.get();
    MapsServerClient::Http = client.get();
    return *client;
}

void WebClients::Shutdown() {
    std::unique_ptr<CurlHttp>& client = Client();
    // Each pointer is cleared only if it is still this client, so one set by other code stays. The
    // client is destroyed last, when none of these services points to it.
    if (WebUploadHelper::Http == client.get()) WebUploadHelper::Http = nullptr;
    if (SaveManager::Instance().Http == client.get()) SaveManager::Instance().Http = nullptr;
    if (RemoteSettings::Http == client.get()) RemoteSettings::Http = nullptr;
    if (ABManager::Http == client.get()) ABManager::Http = nullptr;
    if (MapsServerClient::Http == client.get()) MapsServerClient::Http = nullptr;
    client.reset();
}

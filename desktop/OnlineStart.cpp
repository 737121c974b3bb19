#include "desktop/OnlineStart.h"

#include <memory>

#include "app/services/RemoteSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/web/CurlHttp.h"
#include "online/replication/ui/OnlineCanvasBuilder.h"
#include "online/replication/ui/OnlineModsCanvas.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSettings.h"
#include "online/session/WebUploadHelper.h"
#include "saves/SaveManager.h"

namespace {

std::unique_ptr<CurlHttp>& Web() {
    static std::unique_ptr<CurlHttp> web;
    return web;
}

// Shows the game's HUD while a started game runs, hides it otherwise.
class OnlineHudSwitch final : public Behaviour {
public:
    Ref<GameObject> Hud;
    void Update() override {
        GameObject* hud = Hud.get();
        if (hud == nullptr) return;
        const OnlinePlayManager* manager = OnlinePlayManager::Instance();
        const bool inGame = manager && manager->CurrentState == OnlinePlayState::GameStarted;
        if (hud->activeSelf() != inGame) hud->SetActive(inGame);
    }
};

GameObject* Kept(GameObject* go) {
    DontDestroyOnLoad(go);
    return go;
}

}  // namespace

GameObject* OnlineStart::Prepare(const Options& options) {
    if (!options.serviceAddress.empty()) OnlineSettings::ServiceAddress = options.serviceAddress;
    if (!options.uploadAddress.empty()) OnlineSettings::UploadAddress = options.uploadAddress;
    if (!Web()) Web() = std::make_unique<CurlHttp>();
    WebUploadHelper::Http = Web().get();
    SaveManager::Instance().Http = Web().get();

    RemoteSettings::OnlineAddressSet = !OnlineSettings::ServiceAddress.empty();
    // The menu's settings (when it is open) go on into the room; else the run gets its own.
    if (RemoteSettings* settings = RemoteSettings::Instance()) DontDestroyOnLoad(settings->gameObject());
    else Kept(GameObject::Create("RemoteSettings"))->AddComponent<RemoteSettings>();
    static Ref<GameObject> errorDisplay;
    if (GameObject* existing = errorDisplay.get()) return existing;
    GameObject* errors = Kept(OnlineCanvasBuilder::BuildErrorDisplay());
    GameObject* hud = Kept(OnlineCanvasBuilder::BuildGameHud());
    hud->SetActive(false);
    errors->AddComponent<OnlineHudSwitch>()->Hud = Ref<GameObject>(hud);
    errorDisplay = Ref<GameObject>(errors);
    return errors;
}

void OnlineStart::Open(const Options& options) {
    GameObject* errors = Prepare(options);
    // The canvas belongs to the start scene, as a menu would: the room's world replaces it, so the
    // game shows its HUD alone.
    GameObject* canvas = OnlineCanvasBuilder::BuildCanvas();
    // The build screen's bar and on-screen controls give way while the online screens are open.
    if (auto* screens = canvas->GetComponent<OnlineModsCanvas>())
        for (const char* name : {"BuildCanvas", "TouchControls"})
            if (GameObject* controls = GameObject::Find(name)) screens->DisableOnEnable.emplace_back(controls);
    canvas->SetActive(true);
    // The error's OK after online play ended (a failed connection, say) leads back to the online
    // screens while the start scene is still there.
    if (Transform* ok = errors->transform()->Find("ErrorPanel/ErrorPanelClose"))
        if (auto* button = ok->GetComponent<Button>())
            button->onClick.AddListener([screens = Ref<GameObject>(canvas)] {
                if (GameObject* c = screens.get(); c && !OnlinePlayManager::Instance()) c->SetActive(true);
            });
}

void OnlineStart::Close() {
    WebUploadHelper::Http = nullptr;
    SaveManager::Instance().Http = nullptr;
    Web().reset();
}

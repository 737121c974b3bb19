#include "desktop/DesktopApp.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildScene.h"
#include "app/CreateFoldersIfNotExist.h"
#include "app/DependencyInjector.h"
#include "app/ServicesSetup.h"
#include "app/WebClients.h"
#include "saves/catalog/MapsServerClient.h"
#include "app/menus/MenuScene.h"
#include "core/TutorialHooks.h"
#include "desktop/BoxBench.h"
#include "desktop/DemoScene.h"
#include "desktop/GlRenderer.h"
#include "desktop/GlScreenCapture.h"
#include "desktop/ImGuiUiDrawer.h"
#include "desktop/OnlineStart.h"
#include "desktop/SdlGlWindow.h"
#include "desktop/SdlInputBridge.h"
#include "desktop/TouchControlsFrontEnd.h"
#include "desktop/UiScript.h"
#include "desktop/audio/SdlAudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiEvents.h"
#include "player/input/SmartInputManager.h"
#include "saves/SaveManager.h"

namespace {

// With the touch option the build scene's input manager reads the on-screen controls and the cursor
// stays free to work them.
// The on-screen controls are drawn and fed with --touch, and while the tutorial runs on them.
bool TouchShown(const DesktopOptions& o) { return o.touch || TutorialHooks::Runs(); }

void UseTouchInput() {
    for (SmartInputManager* input : GameObject::FindObjectsOfType<SmartInputManager>()) {
        input->inputType = InputType::Touch;
        input->UnblockCursor();
    }
}

// The run starts in the menus (splash, main menu, world choice), or with --skip-menus or --level in
// the build scene of the big world, whose first-person camera is the main camera.
bool OpenStartScene(const DesktopOptions& o) {
    const bool build = o.skipMenus || !o.levelPath.empty();
    if (!SceneManager::LoadScene(build ? BuildScene::kName : MenuScene::kName)) return false;
    // A level named on the command line replaces the new game at the end of the first frame.
    if (!o.levelPath.empty()) {
        auto* host = GameObject::FindObjectOfType<DependencyInjector>();
        if (!SaveManager::Instance().LoadPlainSaveFile(o.levelPath, host)) {
            Debug::LogError("brickmor: cannot open the level \"" + o.levelPath + "\"");
            return false;
        }
    }
    if (o.online) OnlineStart::Open({o.onlineAddress, o.onlineUpload});
    if (o.touch) UseTouchInput();
    return true;
}

// The frame period the game asks for; none when it leaves the pace to the display.
std::optional<std::chrono::microseconds> TargetFramePeriod() {
    const int rate = QualitySettings::targetFrameRate();
    if (rate <= 0) return std::nullopt;
    return std::chrono::microseconds(1000000 / rate);
}

// The pointers held on the window: the left mouse button and every finger. Fingers come from the
// engine's touches (SDL's and a UI script's alike), held through last frame.
std::vector<TouchControlsFrontEnd::Pointer> HeldPointers(int width, int height) {
    (void)width;
    std::vector<TouchControlsFrontEnd::Pointer> out;
    int mx = 0, my = 0;
    if (SDL_GetMouseState(&mx, &my) & SDL_BUTTON(SDL_BUTTON_LEFT)) out.push_back({-1, Vector2(float(mx), float(my))});
    for (const TouchControlsFrontEnd::Pointer& finger : TouchControlsFrontEnd::HeldFingers(Input::touches(), height))
        out.push_back(finger);
    return out;
}

bool WritePng(const std::string& path, const Texture2D& picture) {
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    std::string error;
    if (png.empty() || !Files::WriteAtomic(path, std::span<const uint8_t>(png), &error)) {
        Debug::LogError("brickmor: cannot write the screenshot \"" + path + "\": " + error);
        return false;
    }
    return true;
}

// A screenshot run steps every frame by one 60th of a second whatever the wall clock says, so the
// picture after N frames is the same on a loaded machine as on an idle one.
constexpr float kPinnedFrame = 1.0f / 60.0f;

void StepFrame(const DesktopOptions& o) {
    if (o.screenshotPath.empty()) Engine::Step();
    else Engine::Step(kPinnedFrame);
}

bool Finished(const DesktopOptions& o, int frame) {
    return (o.frames > 0 && frame >= o.frames) || Application::isQuitting();
}

int RunHeadless(const DesktopOptions& o) {
    Screen::SetSize(o.width, o.height);
    CallbackToken ui = UiEvents::Install();
    if (!OpenStartScene(o)) return 1;
    // Without a window nothing paces the loop: hold it at the game's rate, else near 60 a second.
    const auto fallbackPeriod = std::chrono::microseconds(16667);
    UiScript script;
    if (!o.uiScriptPath.empty()) {
        std::string error;
        if (!script.Load(o.uiScriptPath, error)) {
            Debug::LogError("brickmor: " + error);
            return 2;
        }
    }
    const UiScript::Shooter shoot = [](const std::string& path) {
        return WritePng(path, *ScreenCapture::CaptureScreenshotAsTexture());
    };
    for (int frame = 0;;) {
        const auto start = std::chrono::steady_clock::now();
        StepFrame(o);
        ++frame;
        if (!o.uiScriptPath.empty()) {
            const UiScript::Status s = script.Tick(shoot);
            if (s == UiScript::Status::Failed) return 2;
            if (s == UiScript::Status::Done) break;
        }
        if (Finished(o, frame)) break;
        std::this_thread::sleep_until(start + TargetFramePeriod().value_or(fallbackPeriod));
    }
    if (!o.screenshotPath.empty() && !WritePng(o.screenshotPath, *ScreenCapture::CaptureScreenshotAsTexture())) return 1;
    return 0;
}

int RunWindowed(const DesktopOptions& o) {
    SdlGlWindow window;
    std::string error;
    if (!window.Open("Brickmor Sandbox", o.width, o.height, error)) {
        if (window.noDisplay()) {
            std::fputs("no display: run with --headless, or under xvfb-run\n", stderr);
            Debug::Log("brickmor: " + error);
        } else {
            Debug::LogError("brickmor: " + error);
        }
        return 1;
    }
    GlRenderer renderer;
    if (!renderer.Init(error)) {
        Debug::LogError("brickmor: shaders: " + error);
        return 1;
    }
    RenderBackend::SetCurrent(&renderer);
    GlScreenCapture capture(renderer);
    ScreenCapture::SetCurrent(&capture);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved next to the program
    ImGui::StyleColorsDark();
    ImGuiUiDrawer drawer(renderer);
    drawer.LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(window.window(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");

    SdlInputBridge input(window.window());
    {
        auto audio = std::make_unique<SdlAudioBackend>();
        if (audio->Open(error)) {
            AudioSystem::SetBackend(std::move(audio));
        } else {
            std::fputs("no audio device: sound is off\n", stderr);
            Debug::Log("brickmor: no sound: " + error);
        }
    }

    int width = o.width, height = o.height;
    CallbackToken ui = UiEvents::Install();
    TouchControlsFrontEnd touchControls;
    // Drawing happens in the engine's render phase, so end-of-frame routines can capture it.
    CallbackToken draw = Engine::AddRenderHook([&] {
        renderer.RenderAllCameras();
        drawer.Draw(width, height);
        if (TouchShown(o)) touchControls.Draw(*ImGui::GetForegroundDrawList(), width, height);
        ImGui::Render();
        glViewport(0, 0, width, height);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        capture.KeepFrame(width, height);
    });

    bool running = true;
    auto frameOnce = [&] {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (!input.Handle(e)) running = false;
        }
        window.DrawableSize(width, height);
        Screen::SetSize(width, height);
        renderer.SetScreenSize(width, height);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        renderer.SetFont(drawer.regularFont(), GLuint(reinterpret_cast<intptr_t>(io.Fonts->TexID)));
        if (TouchShown(o)) touchControls.Feed(HeldPointers(width, height), width, height);
        StepFrame(o);
        input.ApplyCursor();
        // A screenshot run steps pinned frames: waiting would only slow it down.
        if (const auto period = TargetFramePeriod(); period && o.screenshotPath.empty())
            std::this_thread::sleep_until(start + *period);
    };

    int status = 0;
    if (o.benchBoxes > 0) {
        status = BoxBench::Run(o.benchBoxes, [&] {
            frameOnce();
            window.Swap();
        });
    } else if (OpenStartScene(o)) {
        UiScript script;
        if (!o.uiScriptPath.empty() && !script.Load(o.uiScriptPath, error)) {
            Debug::LogError("brickmor: " + error);
            status = 2;
            running = false;
        }
        const UiScript::Shooter shoot = [&](const std::string& path) {
            return WritePng(path, *capture.CaptureScreen(width, height));
        };
        for (int frame = 0; running;) {
            frameOnce();
            ++frame;
            bool scriptEnded = false;
            if (!o.uiScriptPath.empty()) {
                const UiScript::Status s = script.Tick(shoot);
                if (s == UiScript::Status::Failed) status = 2;
                scriptEnded = s != UiScript::Status::Running;
            }
            const bool last = !running || scriptEnded || Finished(o, frame);
            if (last && !o.screenshotPath.empty() && !WritePng(o.screenshotPath, *capture.CaptureScreen(width, height)))
                status = 1;
            window.Swap();
            if (last) break;
        }
    } else {
        status = 1;
    }

    draw.Reset();
    ui.Reset();
    AudioSystem::SetBackend(nullptr);
    ScreenCapture::SetCurrent(nullptr);
    RenderBackend::SetCurrent(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return status;
}

// The console is the player's: plain log lines go to the data folder's "brickmor.log" (the run
// before is kept as "brickmor.prev.log"), warnings and errors to stderr as well.
void OpenPlayerLog(bool verbose) {
    Debug::SetStderrVerbose(verbose);
    const std::string data = Application::persistentDataPath();
    std::string error;
    if (!Debug::OpenLogFile(data + "/brickmor.log", data + "/brickmor.prev.log", &error))
        Debug::LogWarning("brickmor: no log file: " + error);
}

}  // namespace

int DesktopApp::Run(const DesktopOptions& options, int argc, char** argv) {
    Application::Init(argc, argv);
    OpenPlayerLog(options.verbose);
    CreateFoldersIfNotExist::CreateDataFolders();
    WebClients::Install();
    MapsServerClient::ApiBase = options.mapsApi;
    MapsServerClient::ArchiveBase = options.mapsArchives;
    ServicesSetup::Install();
    DemoScene::Register();
    BuildScene::Register();
    MenuScene::Register();
    // A new level, a loaded save and a room's game open the core scene with the world's scene added.
    BuildScene::RegisterWorlds();
    DesktopOptions o = options;
    // The play screen's online entry readies online play as --online does.
    MenuScene::PrepareOnline = [online = OnlineStart::Options{o.onlineAddress, o.onlineUpload}] { OnlineStart::Prepare(online); };
    // Worlds opened from the menus get the touch input as the start scene does.
    CallbackToken touchInWorlds;
    if (o.touch) touchInWorlds = SceneManager::AddSceneLoaded([](Scene, LoadSceneMode) { UseTouchInput(); });
    // A screenshot without a frame count is of the first frame.
    if (!o.screenshotPath.empty() && o.frames < 0) o.frames = 1;
    const int status = o.headless ? RunHeadless(o) : RunWindowed(o);
    WebClients::Shutdown();
    Engine::Reset();
    OnlineStart::Close();
    MenuScene::PrepareOnline = nullptr;
    Debug::CloseLogFile();
    return status;
}

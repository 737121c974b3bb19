/*
 * Copies the create-game record on entry, hands its save path to the uploader, and on the answer
 * either asks for CreatingRoom with the returned address filled in or falls back to
 * ConnectedToLobby. The state's shared copy of the record doubles as the mark of the current
 * visit: the callbacks hold it weakly, so once Exit has reset it they find nothing and do nothing.
 */
#include "online/session/states/OnlinePlayUploadSaveState.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Debug.h"
#include "online/session/WebUploadHelper.h"

std::optional<std::string> OnlinePlayUploadSaveState::ReadResult(const std::string& answer) {
    nlohmann::json result;
    try {
        result = nlohmann::json::parse(answer);
    } catch (const std::exception& e) {
        Debug::Log(std::string("error parsing upload result: ") + e.what());
        return std::nullopt;
    }
    if (!result.is_object()) {
        Debug::Log("error parsing upload result: not an object");
        return std::nullopt;
    }
    const auto error = result.find("error");
    // A null or empty error counts as success, so {"error": "", "url": "x"} still yields x. Other
    // types are dumped to text, so a false is logged as "false" and fails the upload.
    if (error != result.end() && !error->is_null()) {
        const std::string text = error->is_string() ? error->get<std::string>() : error->dump();
        if (!text.empty()) {
            Debug::Log("error uploading a file: " + text);
            return std::nullopt;
        }
    }
    const auto url = result.find("url");
    if (url == result.end() || !url->is_string()) {
        Debug::Log("error parsing upload result: no url");
        return std::nullopt;
    }
    return url->get<std::string>();
}

void OnlinePlayUploadSaveState::Enter(const EventArgs& args) {
    const auto* record = args.As<CreateRoomEventArgs>();
    if (!record) {
        Debug::LogError("uploading without a create-game record");
        Switch(OnlinePlayState::ConnectedToLobby);
        return;
    }
    CreateRoomArgs = std::make_shared<CreateRoomEventArgs>(*record);
    // The answer belongs to this visit only: one that comes after the state was left is dropped.
    std::weak_ptr<CreateRoomEventArgs> visit = CreateRoomArgs;
    WebUploadHelper::UploadSave(
        record->SavePath,
        [visit](const std::string& answer) {
            const std::shared_ptr<CreateRoomEventArgs> pending = visit.lock();
            if (!pending) return;
            const std::optional<std::string> url = ReadResult(answer);
            if (!url) return Switch(OnlinePlayState::ConnectedToLobby);
            // The address goes into a local copy, which stays valid for the whole dispatch even if
            // leaving the state resets CreateRoomArgs.
            CreateRoomEventArgs next = *pending;
            next.SaveUrl = *url;
            Switch(OnlinePlayState::CreatingRoom, &next);
        },
        [visit](const std::string&) {
            if (visit.lock()) Switch(OnlinePlayState::ConnectedToLobby);
        });
}

void OnlinePlayUploadSaveState::Exit() {
    CreateRoomArgs.reset();
    ListeningState::Exit();
}

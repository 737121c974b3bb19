/*
 * Turns a session state into its name, using the state's number as the table index.
 */
#include "online/session/OnlinePlayState.h"

std::string_view OnlinePlayStateName(OnlinePlayState state) {
    static constexpr std::string_view kNames[kOnlinePlayStateCount] = {
        "NotConnected", "ConnectingToMaster", "ConnectingToLobby", "ConnectedToLobby", "JoiningRoom",
        "UploadingSave", "CreatingRoom", "JoinedRoom", "CreatedRoom", "DownloadingMap",
        "SaveLoaded", "GameStarted", "OpeningMap"};
    // A value past the table, such as 13, gives "?".
    const auto i = static_cast<size_t>(state);
    return i < kOnlinePlayStateCount ? kNames[i] : std::string_view("?");
}

#pragma once

class IHttp;

// The process's web client for room saves: the host's upload to the save endpoint and every
// player's download of the room's "saveurl". It follows no redirect, so an address on the upload
// host can't lead the download anywhere else.
class WebClients {
public:
    // Makes the client on the first call and hands it to the upload helper and the save service;
    // later calls hand the same one again.
    static IHttp& Install();
    // Takes it back from both and ends its transfers (nothing is called back afterwards).
    static void Shutdown();
};

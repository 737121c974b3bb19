#pragma once

#include <functional>
#include <string>

class IHttp;

// Sends a level save to the room-save endpoint as one multipart POST.
class WebUploadHelper {
public:
    // The HTTP client online play uses; set by the composition root (tests put a fake here).
    static inline IHttp* Http = nullptr;

    // Calls exactly one of the actions later, on the main thread; a file that can't be read (or no
    // client) fails too.
    static void UploadSave(const std::string& path, std::function<void(const std::string&)> onSuccess,
                           std::function<void(const std::string&)> onFailure);
};

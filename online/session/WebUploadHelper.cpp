/*
 * Reads a save file whole into memory and posts it as one form part, then reports the answer
 * through one of two callbacks. Problems found before the request go through the local fail
 * helper; those after it are handled in the response callback.
 */
#include "online/session/WebUploadHelper.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/IHttp.h"
#include "online/session/OnlineSettings.h"

void WebUploadHelper::UploadSave(const std::string& path, std::function<void(const std::string&)> onSuccess,
                                 std::function<void(const std::string&)> onFailure) {
    // Posts the failure instead of calling it directly, so onFailure does not run inside
    // UploadSave. The strings are copied because the lambda outlives this call.
    auto fail = [onFailure](std::string error) {
        Debug::LogError(error);
        MainThreadQueue::Post([onFailure, error] { onFailure(error); });
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("can't read the save " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file is no read error and is uploaded with no data.
    if (in.bad()) return fail("can't read the save " + path);
    if (!Http) return fail("no web client for the upload");
    if (OnlineSettings::UploadAddress.empty()) return fail("no upload address is set");

    HttpFilePart file;
    file.fieldName = "uploaded_file";
    // Sends the last path component alone, not the local folders.
    file.fileName = std::filesystem::path(path).filename().string();
    file.contentType = "application/octet-stream";
    file.data = bytes.str();
    Http->PostMultipart(OnlineSettings::UploadAddress, {}, std::move(file),
                        [onSuccess, onFailure](const HttpResponse& response) {
                            if (!response.ok()) {
                                // A transport error text wins; otherwise the status is reported,
                                // such as "upload answered 404".
                                const std::string error = response.error.empty()
                                                              ? "upload answered " + std::to_string(response.status)
                                                              : response.error;
                                Debug::LogError(error);
                                onFailure(error);
                                return;
                            }
                            Debug::Log("File upload complete! " + response.body);
                            onSuccess(response.body);
                        });
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Slot files in the persistent data folder (no subfolder): name + "_" + version + "_bms.txt" holds the
// gzip of the JSON text, name + "_" + version + "_sss.txt" the plain text of older versions.
class SaveSlotFiles {
public:
    static constexpr std::string_view kCompressedSuffix = "_bms.txt";
    static constexpr std::string_view kPlainSuffix = "_sss.txt";
    // Blueprint pictures, in the data folder's "blueprints" folder.
    static constexpr std::string_view kBlueprintSuffix = "_blueprint.png";

    // Why `name` + `fileEnding` cannot be a file of the data folder that is written through a temporary
    // (empty, a separator, "..", control characters, longer than the temporary's name allows), as the
    // message players see; empty when it can. Slot, blueprint and map names all follow it.
    static std::string NameProblem(std::string_view name, std::string_view fileEnding);
    // The same for a slot of `version`.
    static std::string SlotNameProblem(std::string_view saveName, int32_t version);

    // Full path of a slot; none for a name with a NameProblem: slot names come from players and downloads.
    [[nodiscard]] static std::optional<std::string> GetSavePath(std::string_view saveName, int32_t version);
    [[nodiscard]] static std::optional<std::string> GetPlainSavePath(std::string_view saveName, int32_t version);
    // The file name less its last 10 characters ("_5_bms.txt"): "a_b_5_bms.txt" gives "a_b".
    static std::string SaveNameFromCompressedPath(std::string_view path);
    static std::string SaveNameFromPlainPath(std::string_view path);
    // The name a menu shows: the file name up to its first "_" ("a_b_5_bms.txt" gives "a").
    static std::string ListedName(std::string_view path);

    // A slot file's name split: the slot name is everything before the underscore that precedes the
    // version, the version the number between the last two underscores. None when the file is not a
    // slot file or its version part is not a decimal number.
    struct SlotFile {
        std::string Name;
        int32_t Version = 0;
        bool Compressed = false;
    };
    [[nodiscard]] static std::optional<SlotFile> ParseSlotFile(std::string_view path);
    // The slot names of the data folder's slot files (unsorted; a slot in both forms twice); files
    // whose version part is not a number are left out.
    static std::vector<std::string> ListSlotNames();

    // Slot files of the data folder, newest last-write first (then by name).
    static std::vector<std::string> ListSaveFiles();
    // The same files in folder (name) order, as ListedName.
    static std::vector<std::string> ListSaveNames();

    enum class Status { Ok, NotFound, Failed };
    struct Text {
        Status status = Status::Ok;
        std::string text;
        std::string error;  // for NotFound and Failed
    };
    // Decompressed UTF-8 text of a compressed slot. A missing file is NotFound and creates nothing.
    [[nodiscard]] static Text ReadCompressed(const std::string& path);
    // The same for bytes from elsewhere (a download, a peer).
    [[nodiscard]] static Text Decompress(const uint8_t* data, size_t size);
    // Plain UTF-8 text; a leading byte-order mark is skipped.
    [[nodiscard]] static Text ReadPlain(const std::string& path);

    // Removes the temporaries that interrupted slot and blueprint writes left in the data folder and its
    // "blueprints" folder (those of processes no longer running, or of an earlier process with this
    // one's id); returns how many went.
    static int RemoveStaleTemporaries();

    // Replaces the file with the gzip of `text` in one step (temporary file, flush, rename): a failure
    // leaves the previous file as it was. False and `error` on failure.
    [[nodiscard]] static bool WriteCompressed(const std::string& path, std::string_view text, std::string* error);
};

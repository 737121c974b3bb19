/*
 * Turns slot names into file paths in the persistent data folder and back, lists the slot files
 * there, and reads and writes their text. On the way out a name passes NameProblem and
 * Files::SafeJoin before it becomes a path; on the way back ParseSlotFile splits a file name into
 * name, version and form. Reading and writing take a finished path, so a caller first gets one
 * from the path builders or from a listing. No state is kept between calls. RemoveStaleTemporaries
 * belongs before this process starts saving, because it also deletes temporaries that carry this
 * process's own id.
 */
#include "saves/SaveSlotFiles.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "core/util/StringCompressor.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "saves/SaveJson.h"

namespace {

constexpr size_t kSuffixLength = 10;  // "_" + "5" + the 8-character suffix

// Both kinds of slash count as separators, and a path that ends in one gives an empty name.
std::string FileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Ending(int32_t version, std::string_view suffix) { return "_" + std::to_string(version) + std::string(suffix); }

std::optional<std::string> SlotPath(std::string_view name, int32_t version, std::string_view suffix) {
    // The name is checked together with the ending appended below, so the length limit covers the
    // whole file name.
    if (!SaveSlotFiles::NameProblem(name, Ending(version, suffix)).empty()) return std::nullopt;
    auto joined = Files::SafeJoin(Application::persistentDataPath(), std::string(name) + Ending(version, suffix));
    if (!joined) return std::nullopt;
    return joined->string();
}

// The name holds one of the endings, and its first occurrence is the very end.
bool IsSlotFileName(const std::string& name) {
    for (std::string_view suffix : {SaveSlotFiles::kPlainSuffix, SaveSlotFiles::kCompressedSuffix}) {
        const size_t at = name.find(suffix);
        // Testing the first occurrence refuses a doubled ending: in "x_bms.txt_bms.txt" it is
        // found at 1, and 1 + 8 is not 17. The version is not looked at, so "a_bms.txt" passes
        // here although ParseSlotFile refuses it.
        if (at != std::string::npos && at + suffix.size() == name.size()) return true;
    }
    return false;
}

// A folder that cannot be listed is logged and gives an empty list, so callers cannot tell it from
// a folder without saves.
std::vector<FileEntry> SlotEntries() {
    std::vector<FileEntry> out;
    std::string error;
    auto entries = Files::List(Application::persistentDataPath(), &error);
    if (!entries) {
        Debug::LogError("cannot list saves: " + error);
        return out;
    }
    for (auto& e : *entries) {
        if (!e.isDirectory && IsSlotFileName(e.name)) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

std::string SaveSlotFiles::NameProblem(std::string_view name, std::string_view fileEnding) {
    if (name.empty() || name == "." || name == "..") return "The name is empty.";
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // count as control characters.
    if (name.find_first_of("/\\") != std::string_view::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "The name cannot hold a slash, a backslash or a control character.";
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return "The name cannot start with a drive letter and a colon.";
    // The min keeps the unsigned subtraction from wrapping: an ending longer than the maximum
    // gives a limit of 0. The limit is in bytes, so a Cyrillic letter in UTF-8 uses two.
    const size_t limit = Files::kMaxAtomicFileNameBytes - std::min(fileEnding.size(), Files::kMaxAtomicFileNameBytes);
    if (name.size() > limit)
        return "The name is too long: at most " + std::to_string(limit) + " bytes, this one has " +
               std::to_string(name.size()) + ".";
    // SafeJoin has the last word on names that the checks above let through.
    if (!Files::SafeJoin(".", std::string(name) + std::string(fileEnding))) return "The name cannot be a file name.";
    return {};
}

std::string SaveSlotFiles::SlotNameProblem(std::string_view saveName, int32_t version) {
    // Both files of a slot must fit; the endings are of the same length.
    return NameProblem(saveName, Ending(version, kCompressedSuffix));
}

std::optional<std::string> SaveSlotFiles::GetSavePath(std::string_view saveName, int32_t version) {
    return SlotPath(saveName, version, kCompressedSuffix);
}

std::optional<std::string> SaveSlotFiles::GetPlainSavePath(std::string_view saveName, int32_t version) {
    return SlotPath(saveName, version, kPlainSuffix);
}

std::string SaveSlotFiles::SaveNameFromCompressedPath(std::string_view path) {
    std::string name = FileName(path);
    // The cut goes by length alone, without a look at the characters removed; a file name of 10
    // characters or fewer gives an empty string.
    return name.size() > kSuffixLength ? name.substr(0, name.size() - kSuffixLength) : std::string();
}

// A slot's own file gives its slot name; any other level file (opened by path) its name without the
// extension: cutting a slot suffix's length off "car.json" left no name, and the level could not be saved.
std::string SaveSlotFiles::SaveNameFromPlainPath(std::string_view path) {
    if (const auto slot = ParseSlotFile(path)) return slot->Name;
    const std::string name = FileName(path);
    const size_t dot = name.rfind('.');
    // The last dot counts, so "a.b.json" gives "a.b". A dot at the very start is kept with its
    // name, since cutting there would leave nothing.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string SaveSlotFiles::ListedName(std::string_view path) {
    const std::string name = FileName(path);
    // Without an underscore find gives npos and substr keeps the whole name; a leading underscore
    // gives an empty one.
    return name.substr(0, name.find('_'));
}

// Works from the end of the name, so underscores inside the slot name survive: "a_b_5_bms.txt"
// loses its suffix to give "a_b_5", the last underscore is at 3, and the result is "a_b" with
// version 5.
std::optional<SaveSlotFiles::SlotFile> SaveSlotFiles::ParseSlotFile(std::string_view path) {
    const std::string file = FileName(path);
    for (const std::string_view suffix : {kCompressedSuffix, kPlainSuffix}) {
        // The size test comes first: it keeps the subtraction from wrapping and refuses a file
        // that is nothing but the suffix.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string stem = file.substr(0, file.size() - suffix.size());  // name + "_" + version
        const size_t underscore = stem.rfind('_');
        if (underscore == std::string::npos || underscore == 0) return std::nullopt;
        const std::string digits = stem.substr(underscore + 1);
        // Nine digits at most keep std::stoi in range, as 999999999 is below 2147483647. The digit
        // test also refuses signs and blanks, which stoi would accept.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return SlotFile{stem.substr(0, underscore), std::stoi(digits), suffix == kCompressedSuffix};
    }
    return std::nullopt;
}

std::vector<std::string> SaveSlotFiles::ListSlotNames() {
    std::vector<std::string> out;
    for (const auto& e : SlotEntries())
        if (auto slot = ParseSlotFile(e.name)) out.push_back(std::move(slot->Name));
    return out;
}

std::vector<std::string> SaveSlotFiles::ListSaveFiles() {
    std::vector<FileEntry> entries = SlotEntries();
    // Equal times fall back to the name, so the result does not depend on the order in which the
    // folder was read.
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.lastWriteTime != b.lastWriteTime) return a.lastWriteTime > b.lastWriteTime;
        return a.name < b.name;
    });
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.path.string());
    return out;
}

// The order is that of SlotEntries, not of ListSaveFiles, so an index into one list must not be
// used in the other. Names can repeat, for example for two versions of one slot.
std::vector<std::string> SaveSlotFiles::ListSaveNames() {
    std::vector<std::string> out;
    for (const auto& e : SlotEntries()) out.push_back(ListedName(e.name));
    return out;
}

SaveSlotFiles::Text SaveSlotFiles::Decompress(const uint8_t* data, size_t size) {
    if (size == 0) return {Status::Failed, {}, "not a gzip member"};  // a slot is never empty
    // No level is larger than the save reader takes, so inflating stops there.
    auto inflated = StringCompressor::DecompressBytes(data, size, SaveJson::kMaxTextBytes);
    // The text stays empty on failure, so no partly inflated level reaches the caller.
    if (!inflated.ok) return {Status::Failed, {}, inflated.error};
    return {Status::Ok, std::move(inflated.text), {}};
}

SaveSlotFiles::Text SaveSlotFiles::ReadCompressed(const std::string& path) {
    // Tested before reading so that a missing file is told apart from an unreadable one. A file
    // that disappears after this test comes back as Failed.
    if (!Files::IsFile(path)) return {Status::NotFound, {}, "save file not found: " + path};
    std::string error;
    auto bytes = Files::ReadAllBytes(path, &error);
    if (!bytes) return {Status::Failed, {}, error};
    Text text = Decompress(bytes->data(), bytes->size());
    // Decompress sees only bytes, so the path is put in front of its message here.
    if (text.status != Status::Ok) text.error = path + ": " + text.error;
    return text;
}

SaveSlotFiles::Text SaveSlotFiles::ReadPlain(const std::string& path) {
    if (!Files::IsFile(path)) return {Status::NotFound, {}, "save file not found: " + path};
    std::string error;
    auto text = Files::ReadAllText(path, &error);  // drops a leading byte-order mark
    if (!text) return {Status::Failed, {}, error};
    return {Status::Ok, std::move(*text), {}};
}

int SaveSlotFiles::RemoveStaleTemporaries() {
    const std::string data = Application::persistentDataPath();
    // Level slots in the data folder, blueprint pictures in its "blueprints" folder.
    const struct {
        std::string folder;
        // A plain function pointer is enough, because the lambda below captures nothing.
        bool (*isTarget)(const std::string& name);
    } folders[] = {
        {data, &IsSlotFileName},
        {data + "/blueprints",
         [](const std::string& name) { return name.size() > kBlueprintSuffix.size() && name.ends_with(kBlueprintSuffix); }},
    };
    int removed = 0;
    for (const auto& [folder, isTarget] : folders) {
        std::string error;
        auto entries = Files::List(folder, &error);
        // A folder that cannot be listed is passed over without a log line, and the other one is
        // still handled.
        if (!entries) continue;
        for (const FileEntry& e : *entries) {
            if (e.isDirectory) continue;
            const auto temporary = Files::ParseAtomicTemporary(e.name);
            // The file the temporary was meant to become must be a slot or a blueprint picture;
            // temporaries for other files in these folders stay.
            if (!temporary || !isTarget(temporary->target)) continue;
            // A running process other than this one may be writing it right now.
            const pid_t writer = static_cast<pid_t>(temporary->processId);
            // Signal 0 sends nothing and only tests whether the process exists; EPERM means that
            // it exists but may not be signalled. A file with this process's own id counts as left
            // by an earlier process that had the same id.
            const bool running = writer != ::getpid() && (::kill(writer, 0) == 0 || errno == EPERM);
            if (running) continue;
            // A failed delete is only a warning: the file is not counted and the loop goes on.
            if (Files::Delete(e.path, &error)) ++removed;
            else Debug::LogWarning(error);
        }
    }
    if (removed > 0) Debug::Log("removed " + std::to_string(removed) + " unfinished save files");
    return removed;
}

bool SaveSlotFiles::WriteCompressed(const std::string& path, std::string_view text, std::string* error) {
    size_t sizeBeforeClose = 0;
    const std::vector<uint8_t> member = StringCompressor::CompressMember(text, &sizeBeforeClose);
    // The compressed size logged is sizeBeforeClose, not member.size(), which is the number of
    // bytes handed to the file.
    Debug::Log("Сжатие завершено. Исходный размер: " + std::to_string(text.size()) +
               "  сжатый размер: " + std::to_string(sizeBeforeClose) + ".");
    // A gzip member has a 10-byte header and an 8-byte trailer, so anything shorter than 18 bytes
    // is incomplete. Returning before the write keeps the previous save.
    if (member.size() < 18) {
        if (error) *error = "compression failed";
        return false;
    }
    return Files::WriteAtomic(path, std::span<const uint8_t>(member), error);
}

#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "blocks/controller/Controller.h"
#include "blocks/logic/Timer.h"
#include "saves/SaveJson.h"
#include "saves/detail/SaveFields.h"

// Save records filled straight from the parser's events, without a document in between. This reader takes
// only the plain way through a text: a value of the wrong kind, a number out of range, a member given twice,
// broken JSON, a text that would cost more than its budget or holds too many items, and it gives up. The
// caller then reads the text through the bounded document, which decides and names every such case; so a
// record this reader returns is the one the document's reader returns for the same text.

namespace detail {

/// Arrays the game keeps to a fixed length; every other array keeps up to SaveJson::kMaxListItems.
template <class R>
std::size_t ElementLimit(std::string_view member) {
    if constexpr (std::is_same_v<R, LevelSave>) {
        if (member == "QuickAccess") return LevelSave::kQuickAccessSlots;
    } else if constexpr (std::is_same_v<R, ControllerSave>) {
        if (member == "Bearings") return Controller::kMaxBearings;
    } else if constexpr (std::is_same_v<R, TimerSave>) {
        if (member == "Buffer") return static_cast<std::size_t>(Timer::kMaxBufferSize);
    }
    return SaveJson::kMaxListItems;
}

template <class T>
concept SaveRecord = requires(T& r) { VisitFields(std::declval<void (&)(const char*, int&)>(), r); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsDictionary : std::false_type {};
template <class V>
struct IsDictionary<SaveDictionary<V>> : std::true_type {};

struct ValueOps;

/// One member of an object kind: where it sits in the object, how it is filled, how many elements it keeps.
struct MemberOps {
    std::string_view name;
    std::size_t offset;
    const ValueOps* ops;
    std::size_t limit;
};

/// How one kind of value is filled from the parser's events. A handler that returns false (or nullptr)
/// marks the value as not plain, and the direct read gives up. The defaults refuse everything.
struct ValueOps {
    bool (*null)(void*) = [](void*) { return false; };
    bool (*boolean)(void*, bool) = [](void*, bool) { return false; };
    bool (*integer)(void*, std::int64_t) = [](void*, std::int64_t) { return false; };
    bool (*unsignedInteger)(void*, std::uint64_t) = [](void*, std::uint64_t) { return false; };
    bool (*number)(void*, double) = [](void*, double) { return false; };
    bool (*string)(void*, std::string&) = [](void*, std::string&) { return false; };
    // The value to fill once an object or array opens here (an optional makes its value first).
    void* (*openObject)(void*) = [](void*) -> void* { return nullptr; };
    void* (*openArray)(void*) = [](void*) -> void* { return nullptr; };
    // What fills the opened object or array; nullptr: these same ops.
    const ValueOps& (*contents)() = nullptr;
    // Objects: their members, in the order the writer puts them.
    const std::vector<MemberOps>* (*members)() = nullptr;
    // Arrays: room for the next element, and how it is filled.
    void* (*element)(void*) = nullptr;
    const ValueOps& (*elementOps)() = nullptr;
    // Called when an element object closes, with its array (dictionary entries merge there).
    void (*closeElement)(void* element, void* array) = nullptr;
    // Charged when an object of this kind opens, as the document reader charges it.
    std::size_t recordBytes = 0;
    // Each element of this array is one item of the level.
    bool countsItems = false;
};

template <class T>
const ValueOps& OpsOf();

namespace ops {

template <class T>
T& As(void* p) {
    return *static_cast<T*>(p);
}

inline bool ToInt32(std::int64_t v, std::int32_t& out) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}
inline bool ToInt32(double d, std::int32_t& out) {
    if (!(d == std::floor(d)) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(d);
    return true;
}
inline void SetFloat(float& out, double v) {
    const float f = static_cast<float>(v);
    out = std::isfinite(f) ? f : 0.0f;
}

inline const ValueOps kBool{
    .null = [](void*) { return true; },
    .boolean = [](void* t, bool v) { return As<bool>(t) = v, true; },
    .integer = [](void* t, std::int64_t v) { return As<bool>(t) = v != 0, true; },
    .unsignedInteger = [](void* t, std::uint64_t v) { return As<bool>(t) = v != 0, true; },
};

inline const ValueOps kInt32{
    .null = [](void*) { return true; },
    .integer = [](void* t, std::int64_t v) { return ToInt32(v, As<std::int32_t>(t)); },
    .unsignedInteger =
        [](void* t, std::uint64_t v) {
            return v <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) &&
                   ToInt32(static_cast<std::int64_t>(v), As<std::int32_t>(t));
        },
    .number = [](void* t, double v) { return ToInt32(v, As<std::int32_t>(t)); },
};

inline const ValueOps kFloat{
    .null = [](void*) { return true; },
    .integer = [](void* t, std::int64_t v) { return SetFloat(As<float>(t), static_cast<double>(v)), true; },
    .unsignedInteger = [](void* t, std::uint64_t v) { return SetFloat(As<float>(t), static_cast<double>(v)), true; },
    .number = [](void* t, double v) { return SetFloat(As<float>(t), v), true; },
    // Older writers spell non-finite numbers as texts; nothing non-finite gets in.
    .string =
        [](void* t, std::string& s) {
            if (s != "NaN" && s != "Infinity" && s != "-Infinity") return false;
            As<float>(t) = 0;
            return true;
        },
};

inline const ValueOps kString{
    .null = [](void* t) { return As<std::string>(t).clear(), true; },
    .string = [](void* t, std::string& s) { return As<std::string>(t) = std::move(s), true; },
};

template <class E>
bool ItemTypeFrom(void* t, auto v) {
    std::int32_t n = ToInt(As<E>(t));
    if (!ToInt32(v, n)) return false;
    As<E>(t) = static_cast<E>(n);  // unknown kinds stay numbers; the restore skips them
    return true;
}

template <class E>
const ValueOps kItemType{
    .null = [](void*) { return true; },
    .integer = [](void* t, std::int64_t v) { return ItemTypeFrom<E>(t, v); },
    .unsignedInteger =
        [](void* t, std::uint64_t v) {
            return v <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) &&
                   ItemTypeFrom<E>(t, static_cast<std::int64_t>(v));
        },
    .number = [](void* t, double v) { return ItemTypeFrom<E>(t, v); },
};

// An object kind: null keeps its defaults.
template <const std::vector<MemberOps>* (*Members)(), std::size_t RecordBytes>
const ValueOps kObject{
    .null = [](void*) { return true; },
    .openObject = [](void* t) { return t; },
    .members = Members,
    .recordBytes = RecordBytes,
};

template <class O, class M>
MemberOps Member(std::string_view name, M O::*field, std::size_t limit = SaveJson::kMaxListItems) {
    static const O probe{};
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) -
                                                 reinterpret_cast<const char*>(&probe));
    return {name, offset, &OpsOf<M>(), limit};
}

template <class R>
const std::vector<MemberOps>* RecordMembers() {
    static const std::vector<MemberOps> members = [] {
        std::vector<MemberOps> list;
        static const R probe{};
        auto visit = [&list]<class T>(const char* name, const T& field) {
            const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&field) -
                                                         reinterpret_cast<const char*>(&probe));
            list.push_back({name, offset, &OpsOf<T>(), ElementLimit<R>(name)});
        };
        VisitFields(visit, probe);
        return list;
    }();
    return &members;
}

inline const std::vector<MemberOps>* Vector3Members() {
    static const std::vector<MemberOps> m{Member("x", &Vector3::x), Member("y", &Vector3::y),
                                          Member("z", &Vector3::z)};
    return &m;
}
inline const std::vector<MemberOps>* QuaternionMembers() {
    static const std::vector<MemberOps> m{Member("x", &Quaternion::x), Member("y", &Quaternion::y),
                                          Member("z", &Quaternion::z), Member("w", &Quaternion::w)};
    return &m;
}
inline const std::vector<MemberOps>* ColorMembers() {
    static const std::vector<MemberOps> m{Member("r", &Color::r), Member("g", &Color::g), Member("b", &Color::b),
                                          Member("a", &Color::a)};
    return &m;
}
inline const std::vector<MemberOps>* PointMembers() {
    static const std::vector<MemberOps> m{Member("X", &Point::X), Member("Y", &Point::Y),
                                          Member("Z", &Point::Z)};
    return &m;
}

template <class V>
const std::vector<MemberOps>* EntryMembers() {
    using Entry = std::pair<std::string, V>;
    static const std::vector<MemberOps> m{Member("Key", &Entry::first), Member("Value", &Entry::second)};
    return &m;
}

// A dictionary's entry: anything but an object is a fault.
template <class V>
const ValueOps kEntry{
    .openObject = [](void* t) { return t; },
    .members = &EntryMembers<V>,
    // A repeated key replaces the earlier value, as assigning into a dictionary would.
    .closeElement =
        [](void* element, void* array) {
            auto& list = As<SaveDictionary<V>>(array);
            auto& entry = As<std::pair<std::string, V>>(element);
            for (std::size_t i = 0; i + 1 < list.size(); ++i) {
                if (list[i].first == entry.first) {
                    list[i].second = std::move(entry.second);
                    list.pop_back();
                    return;
                }
            }
        },
};

template <class L, const ValueOps& (*Element)()>
const ValueOps kList{
    .null = [](void* t) { return As<L>(t).clear(), true; },
    .openArray = [](void* t) { return As<L>(t).clear(), t; },
    .element = [](void* t) -> void* { return &As<L>(t).emplace_back(); },
    .elementOps = Element,
    .countsItems = std::is_same_v<L, std::vector<MultiblockSave>>,
};

template <class V>
const ValueOps& EntryOps() {
    return kEntry<V>;
}

// The elements of a list of booleans are bits: each element appends one, then sets it.
inline const ValueOps kBitElement{
    .null = [](void*) { return true; },
    .boolean = [](void* t, bool v) { return As<std::vector<bool>>(t).back() = v, true; },
    .integer = [](void* t, std::int64_t v) { return As<std::vector<bool>>(t).back() = v != 0, true; },
    .unsignedInteger = [](void* t, std::uint64_t v) { return As<std::vector<bool>>(t).back() = v != 0, true; },
};
inline const ValueOps kBits{
    .null = [](void* t) { return As<std::vector<bool>>(t).clear(), true; },
    .openArray = [](void* t) { return As<std::vector<bool>>(t).clear(), t; },
    .element = [](void* t) { return As<std::vector<bool>>(t).push_back(false), t; },
    .elementOps = []() -> const ValueOps& { return kBitElement; },
};

template <class T>
const ValueOps kOptional{
    .null = [](void* t) { return As<std::optional<T>>(t).reset(), true; },
    .boolean = [](void* t, bool v) { return OpsOf<T>().boolean(&As<std::optional<T>>(t).emplace(), v); },
    .integer = [](void* t, std::int64_t v) { return OpsOf<T>().integer(&As<std::optional<T>>(t).emplace(), v); },
    .unsignedInteger =
        [](void* t, std::uint64_t v) { return OpsOf<T>().unsignedInteger(&As<std::optional<T>>(t).emplace(), v); },
    .number = [](void* t, double v) { return OpsOf<T>().number(&As<std::optional<T>>(t).emplace(), v); },
    .string = [](void* t, std::string& v) { return OpsOf<T>().string(&As<std::optional<T>>(t).emplace(), v); },
    .openObject = [](void* t) { return OpsOf<T>().openObject(&As<std::optional<T>>(t).emplace()); },
    .openArray = [](void* t) { return OpsOf<T>().openArray(&As<std::optional<T>>(t).emplace()); },
    .contents = &OpsOf<T>,
};

}  // namespace ops

template <class T>
const ValueOps& OpsOf() {
    using namespace ops;
    if constexpr (std::is_same_v<T, bool>) return kBool;
    else if constexpr (std::is_same_v<T, std::int32_t>) return kInt32;
    else if constexpr (std::is_same_v<T, float>) return kFloat;
    else if constexpr (std::is_same_v<T, std::string>) return kString;
    else if constexpr (std::is_same_v<T, ItemType>) return kItemType<T>;
    else if constexpr (std::is_same_v<T, Vector3>) return kObject<&Vector3Members, 0>;
    else if constexpr (std::is_same_v<T, Quaternion>) return kObject<&QuaternionMembers, 0>;
    else if constexpr (std::is_same_v<T, Color>) return kObject<&ColorMembers, 0>;
    else if constexpr (std::is_same_v<T, Point>) return kObject<&PointMembers, 0>;
    else if constexpr (IsOptional<T>::value) return kOptional<typename T::value_type>;
    else if constexpr (std::is_same_v<T, std::vector<bool>>) return kBits;
    else if constexpr (IsDictionary<T>::value) return kList<T, &EntryOps<typename T::value_type::second_type>>;
    else if constexpr (IsList<T>::value) return kList<T, &OpsOf<typename T::value_type>>;
    else {
        static_assert(SaveRecord<T>, "a save member of a kind the direct reader does not know");
        return kObject<&RecordMembers<T>, sizeof(T)>;
    }
}

/// Parses `text` straight into `out` (a default record of the kind `ops` fills). False where the text is
/// not the plain case (see above) or would charge more than `maxBytes` the way the document reader charges,
/// or holds more than `maxItems` items; `out` is then partly filled and to be thrown away.
[[nodiscard]] bool ReadDirect(std::string_view text, void* out, const ValueOps& ops, std::size_t maxBytes,
                              std::size_t maxItems);

/// The two ways of SaveJson::ReadLevelSave apart, so tests can hold them to the same records: the direct
/// read alone (nothing where it gives up; the text has no byte-order mark), and the bounded document alone.
std::optional<LevelSave> ReadLevelDirectOnly(std::string_view text);
SaveReadResult<LevelSave> ReadLevelThroughDocument(std::string_view text);

}  // namespace detail

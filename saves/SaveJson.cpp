/*
 * Turns save records into JSON text and back, with detail::VisitFields supplying the member names
 * and order for both directions. Writing is one recursive pass over the record into a text writer.
 * Reading first tries a direct parse from text to record; if that declines, the text is parsed
 * into a size-bounded document, its items are counted, and Reader copies the values into a fresh
 * record. The shapes that bound this document come from the same field visit, so a member added
 * there is written, kept and read without further changes. Failures while reading come back as a
 * SaveReadResult, not as exceptions.
 */
#include "saves/SaveJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Utf8.h"
#include "saves/detail/BoundedJsonReader.h"
#include "saves/detail/DirectSaveReader.h"
#include "saves/detail/JsonTextWriter.h"
#include "saves/detail/SaveFields.h"

namespace {

using detail::JsonTextWriter;
using nlohmann::json;

// Separates types that VisitFields can walk from plain values, so the record overloads below do
// not compete with those for lists or scalars.
template <class T>
concept Record = detail::SaveRecord<T>;

// ---- writing ---------------------------------------------------------------------------------------

struct Writer {
    // Writer and VisitFields call each other: Value on a record starts the visit, the visit calls
    // operator() for a field, and that calls Value again, down to scalars.
    JsonTextWriter& w;

    void Value(bool v) { w.Bool(v); }
    void Value(int32_t v) { w.Int(v); }
    void Value(float v) { w.Float(v); }
    void Value(const std::string& v) { w.String(v); }
    void Value(ItemType v) { w.Int(ToInt(v)); }
    // Vectors, rotations and colours: one object of float members, in this order.
    void Floats(std::initializer_list<std::pair<const char*, float>> members) {
        w.BeginObject();
        for (const auto& [key, value] : members) w.Key(key), w.Float(value);
        w.EndObject();
    }
    void Value(const Vector3& v) { Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
    void Value(const Quaternion& q) { Floats({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}); }
    void Value(const Color& c) { Floats({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}); }
    void Value(const Point& p) {
        w.BeginObject();
        w.Key("X"), w.Int(p.X);
        w.Key("Y"), w.Int(p.Y);
        w.Key("Z"), w.Int(p.Z);
        w.EndObject();
    }
    template <class T>
    void Value(const std::optional<T>& v) {
        // An empty optional is written as null rather than skipped, and Reader turns null back
        // into an empty optional.
        if (v) Value(*v);
        else w.Null();
    }
    void Value(const std::vector<bool>& list) {
        w.BeginArray();
        for (bool b : list) w.Bool(b);
        w.EndArray();
    }
    template <class T>
    void Value(const std::vector<T>& list) {
        w.BeginArray();
        for (const T& item : list) Value(item);
        w.EndArray();
    }
    template <class V>
    void Value(const SaveDictionary<V>& dict) {
        // A dictionary becomes an array of entry objects, such as [{"Key":"a","Value":1}], which
        // keeps its order. Reader and ShapeOf rely on exactly these two member names.
        w.BeginArray();
        for (const auto& [key, value] : dict) {
            w.BeginObject();
            w.Key("Key"), w.String(key);
            w.Key("Value"), Value(value);
            w.EndObject();
        }
        w.EndArray();
    }
    template <Record R>
    void Value(const R& record) {
        w.BeginObject();
        detail::VisitFields(*this, record);
        w.EndObject();
    }
    template <class T>
    void operator()(const char* name, const T& field) {
        w.Key(name);
        Value(field);
    }
};

// Room for a level's text up front (an item takes about a kilobyte), so a large level's text is not copied
// again at every doubling; other records start small.
size_t TextBytesHint(const LevelSave& save) {
    // A level without a ground Root counts zero for it. With 1,000 items in total the hint is
    // 65,536 + 1,152,000 = 1,217,536 bytes.
    size_t items = save.GroundRoot ? save.GroundRoot->Multiblocks.size() : 0;
    for (const RootSave& root : save.DynamicRoots) items += root.Multiblocks.size();
    return (size_t{1} << 16) + items * 1152;
}
template <class R>
size_t TextBytesHint(const R&) {
    return size_t{1} << 16;
}

// For a LevelSave the non-template TextBytesHint wins overload resolution; other records get the
// flat 64 KiB.
template <class R>
std::string WriteRecord(const R& record) {
    JsonTextWriter w(TextBytesHint(record));
    Writer{w}.Value(record);
    return w.Take();
}

// ---- reading ---------------------------------------------------------------------------------------

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message names the JSON type that was found, for example "expected a boolean, found string".
// The path is put in front later, by Member.
[[noreturn]] void Fail(const char* expected, const json& got) {
    throw ReadError(std::string("expected ") + expected + ", found " + got.type_name());
}

// Reads one member and puts its name in front of any error from below it.
template <class F>
void Member(std::string_view name, F&& read) {
    try {
        read();
    } catch (const ReadError& e) {
        // Builds the path from the inside out. A bad x in element 3 of a list first becomes ".x:
        // expected a number, found string", then "[3].x: expected a number, found string". The
        // colon is added only at the innermost level, recognised by a message that does not yet
        // start with '.' or '['; a new error text must therefore not start with either.
        std::string what = e.what();
        const bool nested = !what.empty() && (what[0] == '.' || what[0] == '[');
        throw ReadError(std::string(name) + (nested ? "" : ": ") + what);
    }
}

// One Value overload per kind of field, each writing into an object that already holds its
// default. For scalars other than strings, and for vectors, colours and records, null leaves that
// default in place.
struct Reader {
    static void Value(const json& j, bool& out) {
        // Integers count as booleans, 0 as false and 7 as true, but a number written with a
        // fraction, such as 1.0, is refused.
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int64_t>() != 0;
        else if (!j.is_null()) Fail("a boolean", j);
    }
    static void Value(const json& j, int32_t& out) {
        if (j.is_null()) return;
        double d;
        if (j.is_number_integer()) {
            // An unsigned value above INT64_MAX would wrap when read as signed:
            // 18446744073709551615 would turn into -1 and pass the range check. Pinning it to
            // INT64_MAX makes the check refuse it.
            const int64_t v = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)
                                  ? INT64_MAX
                                  : j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                throw ReadError("integer out of range");
            out = static_cast<int32_t>(v);
            return;
        }
        if (!j.is_number()) Fail("an integer", j);
        d = j.get<double>();
        // Whole numbers in floating form are accepted, so 3.0 reads as 3 while 2.5 fails. The
        // range is tested before the cast, because converting an out-of-range double to int32_t is
        // undefined.
        if (!(d == std::floor(d)) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            throw ReadError("expected an integer, found " + j.dump());
        out = static_cast<int32_t>(d);
    }
    static void Value(const json& j, float& out) {
        if (j.is_null()) return;
        if (j.is_string()) {
            // Older writers spell non-finite numbers as texts; nothing non-finite gets in.
            const auto& s = j.get_ref<const std::string&>();
            if (s == "NaN" || s == "Infinity" || s == "-Infinity") {
                out = 0;
                return;
            }
            Fail("a number", j);
        }
        if (!j.is_number()) Fail("a number", j);
        const float v = static_cast<float>(j.get<double>());
        // A number can be finite as a double and still too large for a float, such as 1e39; it is
        // stored as 0.
        out = std::isfinite(v) ? v : 0.0f;
    }
    static void Value(const json& j, std::string& out) {
        // Unlike the number overloads, null here empties the string instead of keeping the
        // default.
        if (j.is_null()) out.clear();
        else if (j.is_string()) out = j.get<std::string>();
        else Fail("a string", j);
    }
    static void Value(const json& j, ItemType& out) {
        // Seeded with the current value, so that null, which leaves v alone, also leaves the kind
        // unchanged.
        int32_t v = ToInt(out);
        Value(j, v);
        out = static_cast<ItemType>(v);  // unknown kinds stay numbers; the restore skips them
    }
    template <class F>
    static void Members(const json& j, F&& each) {
        // Null skips the callback, so every component or field keeps its default; any other
        // non-object fails.
        if (j.is_null()) return;
        if (!j.is_object()) Fail("an object", j);
        each();
    }
    static void Field(const json& j, const char* name, float& out) {
        auto it = j.find(name);
        if (it != j.end()) Member(std::string(".") + name, [&] { Value(*it, out); });
    }
    static void Value(const json& j, Vector3& v) {
        Members(j, [&] { Field(j, "x", v.x), Field(j, "y", v.y), Field(j, "z", v.z); });
    }
    static void Value(const json& j, Quaternion& q) {
        Members(j, [&] { Field(j, "x", q.x), Field(j, "y", q.y), Field(j, "z", q.z), Field(j, "w", q.w); });
    }
    static void Value(const json& j, Color& c) {
        Members(j, [&] { Field(j, "r", c.r), Field(j, "g", c.g), Field(j, "b", c.b), Field(j, "a", c.a); });
    }
    static void Value(const json& j, Point& p) {
        Members(j, [&] {
            // Pairs each axis name with the address of its member, so all three go through the
            // int32_t overload and its range check.
            for (const auto& axis : {std::pair{"X", &p.X}, std::pair{"Y", &p.Y}, std::pair{"Z", &p.Z}}) {
                auto it = j.find(axis.first);
                if (it != j.end()) Member(std::string(".") + axis.first, [&] { Value(*it, *axis.second); });
            }
        });
    }
    template <class T>
    static void Value(const json& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // Starts from a default-constructed value, so members missing from the JSON get the
        // defaults of T and not those of a value held before.
        out.emplace();
        Value(j, *out);
    }
    template <class T, class Each>
    static void Elements(const json& j, Each&& each) {
        // Null counts as an empty list, since the callers clear their output first.
        if (j.is_null()) return;
        if (!j.is_array()) Fail("an array", j);
        size_t i = 0;
        for (const json& e : j) {
            // The index becomes part of the error path, so a fault in the fourth element is
            // reported under [3].
            Member("[" + std::to_string(i++) + "]", [&] { each(e); });
        }
    }
    // Needs its own overload because the elements of vector<bool> are proxies that cannot bind to
    // the bool& that Value takes; each one is read into a local first.
    static void Value(const json& j, std::vector<bool>& out) {
        out.clear();
        Elements<bool>(j, [&](const json& e) {
            bool b = false;
            Value(e, b);
            out.push_back(b);
        });
    }
    template <class T>
    static void Value(const json& j, std::vector<T>& out) {
        out.clear();
        if (j.is_array()) out.reserve(j.size());
        // The element is created in place and then filled, so a null element still takes up a
        // slot, holding the defaults. Later elements therefore keep their index.
        Elements<T>(j, [&](const json& e) { Value(e, out.emplace_back()); });
    }
    template <class V>
    static void Value(const json& j, SaveDictionary<V>& out) {
        out.clear();
        Elements<V>(j, [&](const json& e) {
            if (!e.is_object()) Fail("a Key/Value object", e);
            std::string key;
            V value{};
            if (auto k = e.find("Key"); k != e.end()) Member(".Key", [&] { Value(*k, key); });
            if (auto v = e.find("Value"); v != e.end()) Member(".Value", [&] { Value(*v, value); });
            // A repeated key replaces the earlier value, as assigning into a dictionary would.
            for (auto& entry : out) {
                // The replaced entry keeps its first position: keys a, b, a with values 1, 2, 3
                // give a=3, b=2.
                if (entry.first == key) {
                    entry.second = std::move(value);
                    return;
                }
            }
            out.emplace_back(std::move(key), std::move(value));
        });
    }
    template <Record R>
    static void Value(const json& j, R& record) {
        Members(j, [&] {
            Visitor v{j};
            detail::VisitFields(v, record);
        });
    }

    // Looks up members by the record's field names, so the order in the JSON does not matter and
    // members the record does not know are never visited.
    struct Visitor {
        const json& obj;
        template <class T>
        void operator()(const char* name, T& field) {
            auto it = obj.find(name);
            if (it == obj.end()) return;  // missing: keep the default
            Member(std::string(".") + name, [&] { Reader::Value(*it, field); });
        }
    };
};

// ---- what reading keeps -------------------------------------------------------------------------------
// The same walk as the reader, as shapes for the bounded parse: the members each record reads and how
// many elements each array keeps, so nothing else of a hostile file is ever held in memory.

using detail::JsonShape;

using detail::IsDictionary;
using detail::IsList;
using detail::IsOptional;

// Limit for a list that gets no limit of its own, such as one nested in another list or in a
// dictionary value.
constexpr size_t kMaxElements = SaveJson::kMaxListItems;
using detail::ElementLimit;

// Shapes point at each other by raw address, so each shape that is pointed to must live in static
// storage, as this one does.
const JsonShape kScalarShape{};

// Only the member names matter here; whether a value really is a number is checked later by
// Reader. That is why the integer Point can use this as well.
JsonShape Floats(std::initializer_list<std::string_view> names) {
    JsonShape shape;
    shape.kind = JsonShape::Kind::Object;
    for (std::string_view name : names) shape.members.emplace_back(name, &kScalarShape);
    return shape;
}

// Declared ahead because ShapeOf, ArrayOf and RecordShape call each other. The default limit
// belongs to this declaration and must not be repeated at the definition.
template <class T>
const JsonShape& ShapeOf(size_t limit = kMaxElements);

template <class T>
const JsonShape& ArrayOf(const JsonShape& element, size_t limit) {
    // One shape per element type and limit.
    static std::mutex mutex;
    // Held through unique_ptr so that references handed out earlier stay valid when the vector
    // grows. Comparing the limit alone is enough, because T already fixes the element shape.
    static std::vector<std::unique_ptr<JsonShape>> made;
    std::lock_guard lock(mutex);
    for (const auto& s : made)
        if (s->maxElements == limit) return *s;
    made.push_back(std::make_unique<JsonShape>(JsonShape{JsonShape::Kind::Array, {}, &element, limit, 0}));
    return *made.back();
}

template <class R>
const JsonShape& RecordShape() {
    // Built once, on first use, by visiting a default record for its names and types; the values
    // are ignored. A record type must not contain itself, even through a list, because building
    // its shape would re-enter this initialisation.
    static const JsonShape shape = [] {
        JsonShape s;
        s.kind = JsonShape::Kind::Object;
        s.recordBytes = sizeof(R);
        auto visit = [&s]<class T>(const char* name, const T&) {
            // ElementLimit is asked by record type and member name, so two lists of the same type
            // can have different limits.
            s.members.emplace_back(name, &ShapeOf<T>(ElementLimit<R>(name)));
        };
        R probe{};
        detail::VisitFields(visit, probe);
        return s;
    }();
    return shape;
}

template <class T>
const JsonShape& ShapeOf(size_t limit) {
    // An optional has the shape of its value. The limit is passed on for lists and has no effect
    // on the other kinds.
    if constexpr (IsOptional<T>::value) {
        return ShapeOf<typename T::value_type>(limit);
    } else if constexpr (IsDictionary<T>::value) {
        using V = typename T::value_type::second_type;
        // The limit applies to the number of entries; a list inside the value falls back to
        // kMaxElements.
        static const JsonShape entry{JsonShape::Kind::Object, {{"Key", &kScalarShape}, {"Value", &ShapeOf<V>()}}, nullptr, 0, 0};
        return ArrayOf<T>(entry, limit);
    } else if constexpr (IsList<T>::value) {
        return ArrayOf<T>(ShapeOf<typename T::value_type>(), limit);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const JsonShape shape = Floats({"x", "y", "z"});
        return shape;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static const JsonShape shape = Floats({"x", "y", "z", "w"});
        return shape;
    } else if constexpr (std::is_same_v<T, Color>) {
        static const JsonShape shape = Floats({"r", "g", "b", "a"});
        return shape;
    } else if constexpr (std::is_same_v<T, Point>) {
        static const JsonShape shape = Floats({"X", "Y", "Z"});
        return shape;
    } else if constexpr (Record<T>) {
        return RecordShape<T>();
    } else {
        return kScalarShape;
    }
}

// The items of a parsed level, blueprint or Root: its own and those of its ground and moving Roots.
size_t ItemsOf(const nlohmann::json& doc) {
    // Anything that is not an object with an array called Multiblocks counts as zero, so wrong
    // types get through here and are reported by Reader with their path.
    const auto items = [](const nlohmann::json& root) -> size_t {
        const auto it = root.is_object() ? root.find("Multiblocks") : root.end();
        return root.is_object() && it != root.end() && it->is_array() ? it->size() : 0;
    };
    // One function serves all three record kinds, because members a document lacks add nothing. A
    // ground Root with 3 items and moving Roots with 2 and 5 give 10.
    size_t n = items(doc);
    if (const auto g = doc.find("GroundRoot"); g != doc.end()) n += items(*g);
    if (const auto d = doc.find("DynamicRoots"); d != doc.end() && d->is_array())
        for (const auto& root : *d) n += items(root);
    return n;
}

// The direct read's budget. A save's records cost a few times its text; a text that would cost far more
// (thousands of empty items in a few kilobytes) goes to the bounded document before its records are made.
size_t DirectReadBytes(size_t textBytes) {
    // Eight times the text, but at least 32 MiB and at most kMaxReadBytes: 1 MiB of text gets 32
    // MiB, 10 MiB gets 80 MiB, and from 128 MiB on the budget stays at 1 GiB.
    return std::min(SaveJson::kMaxReadBytes, std::max(size_t(32) << 20, 8 * textBytes));
}

enum class Way { DirectFirst, DocumentOnly };

template <class R>
std::optional<R> ReadDirectly(std::string_view text) {
    // Local to this call, so a record half filled by a declined read is dropped and the document
    // path starts from a fresh one.
    R record;
    if (!detail::ReadDirect(text, &record, detail::OpsOf<R>(), DirectReadBytes(text.size()), SaveJson::kMaxLevelItems))
        return std::nullopt;
    return record;
}

template <class R, Way way = Way::DirectFirst>
SaveReadResult<R> ReadRecord(std::string_view text) {
    // A leading byte-order mark is no part of the JSON.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Checked before either parse, and after the byte-order mark is removed, so those three bytes
    // do not count.
    if (text.size() > SaveJson::kMaxTextBytes)
        return SaveReadResult<R>::Fail("the text is larger than " + std::to_string(SaveJson::kMaxTextBytes >> 20) +
                                       " MB");
    // Anything thrown while reading (running out of memory too) is this reader's failure, never the caller's.
    try {
        if constexpr (way == Way::DirectFirst) {
            // An empty result is not yet an error, as it carries no reason; the document path
            // below reads the text again and decides.
            if (std::optional<R> record = ReadDirectly<R>(text)) return SaveReadResult<R>::Ok(std::move(*record));
        }
        // Not the plain case: the bounded document decides, names the fault or mends old broken UTF-8.
        detail::BoundedDocument parsed;
        std::string error;
        // The parser refuses broken UTF-8 itself, so sound text is read in one pass. Older writers copied
        // broken UTF-8 through; such a save is read again with U+FFFD in its place.
        if (!detail::ParseBounded(text, RecordShape<R>(), SaveJson::kMaxReadBytes, parsed.doc, error)) {
            // If the text is valid UTF-8, repairing would change nothing, so the parser's error is
            // final. Only broken text gets a second parse.
            if (Utf8::IsValid(text)) return SaveReadResult<R>::Fail(error);
            const std::string repaired = Utf8::Repaired(text);
            error.clear();
            if (!detail::ParseBounded(repaired, RecordShape<R>(), SaveJson::kMaxReadBytes, parsed.doc, error))
                return SaveReadResult<R>::Fail(error);
        }
        // Needed because Reader accepts null for a record: without this check the text "null"
        // would be read as a save full of defaults.
        if (!parsed.doc.is_object()) return SaveReadResult<R>::Fail("the text is not a JSON object");
        // The limit per list does not bound the sum over Roots. Three Roots of 100,000 items each
        // stay under 131,072, yet their 300,000 items exceed the 262,144 allowed and are refused
        // before any record is made.
        if (ItemsOf(parsed.doc) > SaveJson::kMaxLevelItems)
            return SaveReadResult<R>::Fail("the save holds more than " + std::to_string(SaveJson::kMaxLevelItems) +
                                           " items");
        R record;
        Reader::Value(parsed.doc, record);
        return SaveReadResult<R>::Ok(std::move(record));
    } catch (const ReadError& e) {
        std::string where = e.what();
        // Paths are built with a dot before each member name, so the outermost one is removed:
        // ".Multiblocks[3]" is reported as "Multiblocks[3]".
        if (!where.empty() && where[0] == '.') where.erase(0, 1);
        // The handlers run from specific to general. ReadError and bad_alloc both derive from
        // std::exception, so they have to come before its handler.
        return SaveReadResult<R>::Fail(where);
    } catch (const std::bad_alloc&) {
        return SaveReadResult<R>::Fail("out of memory while reading the save");
    } catch (const std::exception& e) {
        return SaveReadResult<R>::Fail(e.what());
    } catch (...) {
        return SaveReadResult<R>::Fail("the save cannot be read");
    }
}

}  // namespace

std::string SaveJson::Write(const LevelSave& save) { return WriteRecord(save); }
std::string SaveJson::Write(const BlueprintSave& save) { return WriteRecord(save); }
std::string SaveJson::Write(const RootSave& save) { return WriteRecord(save); }

SaveReadResult<LevelSave> SaveJson::ReadLevelSave(std::string_view text) { return ReadRecord<LevelSave>(text); }
SaveReadResult<BlueprintSave> SaveJson::ReadBlueprintSave(std::string_view text) {
    return ReadRecord<BlueprintSave>(text);
}
SaveReadResult<RootSave> SaveJson::ReadRootSave(std::string_view text) { return ReadRecord<RootSave>(text); }

// Runs the direct read alone: no byte-order mark is removed, the text size is not checked, and a
// refusal gives no reason.
std::optional<LevelSave> detail::ReadLevelDirectOnly(std::string_view text) { return ReadDirectly<LevelSave>(text); }
// Skips the direct read but keeps all other steps of ReadRecord, so the result comes from the
// document path even for text the direct read would accept.
SaveReadResult<LevelSave> detail::ReadLevelThroughDocument(std::string_view text) {
    return ReadRecord<LevelSave, Way::DocumentOnly>(text);
}

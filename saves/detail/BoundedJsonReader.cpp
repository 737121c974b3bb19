#include "saves/detail/BoundedJsonReader.h"

namespace detail {

using nlohmann::json;

const JsonShape* JsonShape::Member(std::string_view name) const {
    for (const auto& [key, shape] : members)
        if (key == name) return shape;
    return nullptr;
}

namespace {

// Builds the document from nlohmann's SAX events, keeping only what the shapes keep.
class BoundedBuilder {
public:
    BoundedBuilder(const JsonShape& root, size_t maxBytes, json& out) : root_(root), maxBytes_(maxBytes), out_(out) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Scalar(v); }
    bool string(json::string_t& v) {
        const size_t size = v.size();
        return Scalar(std::move(v), size);
    }
    bool binary(json::binary_t&) { return Scalar(nullptr); }

    bool start_object(size_t) { return Open(JsonShape::Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(JsonShape::Kind::Array); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        if (skipDepth_ > 0) return true;
        Frame& top = frames_.back();
        top.pending = top.shape->Member(name);
        if (top.pending == nullptr) return true;  // not a member the record has: its value is dropped
        if (!Charge(name.size())) return false;
        top.key = std::move(name);
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
        error_ = "the text is not valid JSON";
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        json* value;
        const JsonShape* shape;
        size_t kept = 0;
        std::string key;                   // objects: the member being read
        const JsonShape* pending = nullptr;  // its shape, none when it is dropped
    };

    bool Charge(size_t bytes) {
        used_ += bytes;
        if (used_ <= maxBytes_) return true;
        error_ = "the save needs more than " + std::to_string(maxBytes_ >> 20) + " MB of memory to read";
        return false;
    }

    // Where the next value goes and what it may hold; none when it is dropped.
    std::pair<json*, const JsonShape*> Slot(json&& value) {
        if (frames_.empty()) {
            out_ = std::move(value);
            return {&out_, &root_};
        }
        Frame& top = frames_.back();
        if (top.value->is_object()) {
            if (top.pending == nullptr) return {nullptr, nullptr};
            const JsonShape* shape = top.pending;
            top.pending = nullptr;
            json& slot = (*top.value)[top.key];
            FreeDocument(slot);  // a repeated member replaces the earlier one
            slot = std::move(value);
            return {&slot, shape};
        }
        if (top.kept >= top.shape->maxElements) return {nullptr, nullptr};  // past what the record keeps
        ++top.kept;
        top.value->push_back(std::move(value));
        return {&top.value->back(), top.shape->element};
    }

    // Only what is kept is charged: a dropped member costs nothing.
    template <class V>
    bool Scalar(V&& v, size_t extraBytes = 0) {
        if (skipDepth_ > 0) return true;
        return Slot(json(std::forward<V>(v))).first == nullptr || Charge(kKeptValueBytes + extraBytes);
    }

    bool Open(JsonShape::Kind kind) {
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return true;
        }
        auto [value, shape] = Slot(kind == JsonShape::Kind::Object ? json::object() : json::array());
        if (value == nullptr || shape->kind != kind) {
            // Dropped, or of the wrong kind: an empty value of its kind stays for the reader to refuse.
            skipDepth_ = 1;
            return value == nullptr || Charge(kKeptValueBytes);
        }
        if (!Charge(kKeptValueBytes + shape->recordBytes)) return false;
        frames_.push_back(Frame{value, shape, 0, {}, nullptr});
        return true;
    }

    bool Close() {
        if (skipDepth_ > 0) --skipDepth_;
        else frames_.pop_back();
        return true;
    }

    const JsonShape& root_;
    const size_t maxBytes_;
    json& out_;
    std::vector<Frame> frames_;
    size_t skipDepth_ = 0;
    size_t used_ = 0;
    std::string error_;
};

}  // namespace

void FreeDocument(json& doc) noexcept {
    if (doc.is_array()) {
        auto& elements = doc.get_ref<json::array_t&>();
        while (!elements.empty()) {
            FreeDocument(elements.back());
            elements.pop_back();
        }
    } else if (doc.is_object()) {
        // Members emptied first hold nothing the library's teardown would stack, so one clear frees them
        // without the rebalancing of erasing one at a time.
        auto& members = doc.get_ref<json::object_t&>();
        for (auto& [name, value] : members) FreeDocument(value);
        members.clear();
    }
}

bool ParseBounded(std::string_view text, const JsonShape& shape, size_t maxBytes, json& out, std::string& error) {
    FreeDocument(out);
    out = json();
    BoundedBuilder builder(shape, maxBytes, out);
    if (json::sax_parse(text.begin(), text.end(), &builder)) return true;
    error = builder.error().empty() ? "the text is not valid JSON" : builder.error();
    FreeDocument(out);
    return false;
}

}  // namespace detail

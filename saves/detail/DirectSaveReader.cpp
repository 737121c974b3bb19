/*
 * Parses JSON text into a record in one pass, steered by tables of ValueOps instead of code for
 * each type. Each parser event asks Place for the address and ops of the next value; scalars are
 * written there at once, while objects and arrays push a Frame that decides where their own
 * contents go. A key event picks the member that the following value fills. Values with no place
 * in the record are stepped over by counting depth. The first callback that returns false ends the
 * parse, leaving the record partly filled.
 */
#include "saves/detail/DirectSaveReader.h"

#include <nlohmann/json.hpp>

#include "saves/detail/BoundedJsonReader.h"

namespace detail {

namespace {

using nlohmann::json;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::size_t Find(const std::vector<MemberOps>& members, std::string_view name) {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return i;
    return kNone;
}

// Fills the records from nlohmann's SAX events. Every callback returns false to give up.
class DirectBuilder {
public:
    DirectBuilder(void* root, const ValueOps& ops, std::size_t maxBytes, std::size_t maxItems)
        : root_(root), rootOps_(ops), maxBytes_(maxBytes), maxItems_(maxItems) {}

    bool null() {
        return Scalar(0, [](const ValueOps& o, void* t) { return o.null(t); });
    }
    bool boolean(bool v) {
        return Scalar(0, [v](const ValueOps& o, void* t) { return o.boolean(t, v); });
    }
    bool number_integer(json::number_integer_t v) {
        return Scalar(0, [v](const ValueOps& o, void* t) { return o.integer(t, v); });
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return Scalar(0, [v](const ValueOps& o, void* t) { return o.unsignedInteger(t, v); });
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        return Scalar(0, [v](const ValueOps& o, void* t) { return o.number(t, v); });
    }
    bool string(json::string_t& v) {
        return Scalar(v.size(), [&v](const ValueOps& o, void* t) { return o.string(t, v); });
    }
    bool binary(json::binary_t&) { return false; }

    bool start_object(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        // Inside a dropped value no frame is pushed, so frames_.back() would be the object around
        // it and its members would be matched by mistake.
        if (skipDepth_ > 0) return true;
        Frame& top = frames_.back();
        const std::vector<MemberOps>& members = *top.ops->members();
        // This program writes the members in their order: the one after the last is looked at first.
        const std::size_t i =
            top.next < members.size() && members[top.next].name == name ? top.next : Find(members, name);
        if (i == kNone) {  // not a member the record has: its value is dropped
            top.pending = nullptr;
            return true;
        }
        // seen has one bit per member, so an index of 64 or more cannot be tracked, and a shift
        // that wide would be undefined.
        if (i >= 64 || ((top.seen >> i) & 1u)) return false;  // a repeated member
        top.seen |= std::uint64_t{1} << i;
        // next moves past the member found, even out of order: with members x, y, z and a text
        // giving x, z, y it goes 1, 3, 2, and only x is matched without Find.
        top.next = i + 1;
        top.pending = &members[i];
        return Charge(name.size());
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Frame {
        void* target;
        const ValueOps* ops;
        void* array;             // the array this object is an element of
        bool isArray;
        std::size_t kept = 0;    // arrays: elements kept so far
        std::size_t limit = 0;   // arrays: elements kept at most
        std::uint64_t seen = 0;  // objects: the members met
        std::size_t next = 0;    // objects: where the next member is looked for first
        const MemberOps* pending = nullptr;  // objects: the member whose value comes next; none: dropped
    };
    struct Slot {
        void* target = nullptr;  // nullptr: the value is dropped
        const ValueOps* ops = nullptr;
        std::size_t limit = 0;
        void* array = nullptr;
    };

    // The bytes are added before the test, so reaching maxBytes_ exactly still passes. Dropped
    // values and unknown names are not charged.
    bool Charge(std::size_t bytes) {
        used_ += bytes;
        return used_ <= maxBytes_;
    }

    // Where the next value goes. False: give up.
    bool Place(Slot& slot) {
        if (frames_.empty()) {
            // frames_ is empty again once the root object has closed; the flag tells that state
            // from the start.
            if (rootUsed_) return false;
            rootUsed_ = true;
            slot = {root_, &rootOps_, SaveJson::kMaxListItems, nullptr};
            return true;
        }
        Frame& top = frames_.back();
        if (!top.isArray) {
            if (top.pending != nullptr) {
                const MemberOps& member = *top.pending;
                top.pending = nullptr;
                slot = {static_cast<char*>(top.target) + member.offset, member.ops, member.limit, nullptr};
            }
            return true;
        }
        if (top.kept >= top.limit) return true;  // past what the record keeps
        ++top.kept;
        if (top.ops->countsItems && ++items_ > maxItems_) return false;
        // One element's frame must be gone before the next is placed: element() appends, and the
        // list may move its storage under older pointers.
        slot = {top.ops->element(top.target), &top.ops->elementOps(), SaveJson::kMaxListItems, top.target};
        return true;
    }

    template <class Fill>
    bool Scalar(std::size_t extraBytes, Fill&& fill) {
        if (skipDepth_ > 0) return true;
        if (frames_.empty()) return false;  // the text is no object
        Slot slot;
        if (!Place(slot)) return false;
        if (slot.target == nullptr) return true;
        return fill(*slot.ops, slot.target) && Charge(kKeptValueBytes + extraBytes);
    }

    bool Open(bool array) {
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return true;
        }
        if (frames_.empty() && array) return false;
        Slot slot;
        if (!Place(slot)) return false;
        if (slot.target == nullptr) {
            // From here only depth is counted: for a dropped {"a":[1]} skipDepth_ goes 1, 2, 1, 0,
            // and the 0 comes with its own closing brace.
            skipDepth_ = 1;
            return true;
        }
        void* inside = array ? slot.ops->openArray(slot.target) : slot.ops->openObject(slot.target);
        if (inside == nullptr) return false;
        // An optional opens the value it has just made, so the contents must be filled by that
        // value's ops, not the optional's.
        const ValueOps* fills = slot.ops->contents != nullptr ? &slot.ops->contents() : slot.ops;
        if (!Charge(kKeptValueBytes + fills->recordBytes)) return false;
        frames_.push_back(Frame{inside, fills, slot.array, array, 0, slot.limit});
        return true;
    }

    bool Close() {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        const Frame& top = frames_.back();
        // Must run before the pop, as top refers into frames_. A dictionary removes the entry here
        // when its key is already present.
        if (top.array != nullptr && top.ops->closeElement != nullptr) top.ops->closeElement(top.target, top.array);
        frames_.pop_back();
        return true;
    }

    void* root_;
    const ValueOps& rootOps_;
    const std::size_t maxBytes_;
    const std::size_t maxItems_;
    std::vector<Frame> frames_;
    std::size_t skipDepth_ = 0;
    std::size_t used_ = 0;
    std::size_t items_ = 0;
    bool rootUsed_ = false;
};

}  // namespace

bool ReadDirect(std::string_view text, void* out, const ValueOps& ops, std::size_t maxBytes, std::size_t maxItems) {
    DirectBuilder builder(out, ops, maxBytes, maxItems);
    // sax_parse also refuses text left over after the root value, through parse_error.
    return json::sax_parse(text.begin(), text.end(), &builder);
}

}  // namespace detail

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace detail {

/// A rough cost of one kept value in the document (the value, its map node or vector slot).
inline constexpr size_t kKeptValueBytes = 64;

/// What a reader keeps of a JSON value: the members an object may have, the element of an array and how
/// many of them, and the memory the record reader spends on one such value. Anything else (an unknown
/// member, an element past the limit, the inside of a value of the wrong kind) is dropped while parsing.
struct JsonShape {
    enum class Kind { Scalar, Object, Array };
    Kind kind = Kind::Scalar;
    std::vector<std::pair<std::string_view, const JsonShape*>> members;  // Object
    const JsonShape* element = nullptr;                                 // Array
    size_t maxElements = 0;                                             // Array
    size_t recordBytes = 0;

    const JsonShape* Member(std::string_view name) const;
};

/// Parses `text` into a document holding only what `shape` keeps, and refuses it once that would cost more
/// than `maxBytes` of memory. A value of the wrong kind is kept without its inside, so the record reader
/// still names the mismatch. False and `error` for text that is no JSON or too large.
[[nodiscard]] bool ParseBounded(std::string_view text, const JsonShape& shape, size_t maxBytes,
                                nlohmann::json& out, std::string& error);

/// Empties `doc` bottom-up without allocating (the library's own teardown allocates a stack, which
/// ends the program when memory has run out). Depth follows the shapes, so recursion stays shallow.
void FreeDocument(nlohmann::json& doc) noexcept;

/// A document that is freed that way however its scope ends.
struct BoundedDocument {
    nlohmann::json doc;
    BoundedDocument() = default;
    BoundedDocument(const BoundedDocument&) = delete;
    BoundedDocument& operator=(const BoundedDocument&) = delete;
    ~BoundedDocument() { FreeDocument(doc); }
};

}  // namespace detail

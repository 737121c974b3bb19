/*
 * Turns a string with inline style tags into styled runs in one left-to-right pass. Parse looks
 * for a '<' with a '>' after it, lets ReadTag judge what lies between, and tracks open styles in
 * two counters and two stacks that give the current style. Whatever is not accepted as a tag is
 * copied through as ordinary characters, so malformed markup stays visible instead of failing.
 * Strip is built on Parse, so both agree on what a tag is.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};
// Values are packed as 0xRRGGBBAA, the layout FromRgba unpacks. Keep the array size equal to the
// number of entries: a larger one adds blank entries whose empty name would match an empty colour
// value.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff}, {"black", 0x000000ff}, {"blue", 0x0000ffff}, {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff}, {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff}, {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff}, {"silver", 0xc0c0c0ff},
    {"white", 0xffffffff}, {"yellow", 0xffff00ff},
}};

// The top byte is red and the lowest is alpha: 0xffa500ff gives 1, 165/255 (about 0.647), 0 and 1.
Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

// Removes one matching pair of quotes; the size check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing;
    Color color;
    float size;
};

// Reads the inside of <...>; nullopt when it is not one of our tags.
std::optional<Tag> ReadTag(std::string_view inner) {
    Tag tag{TagKind::Bold, false, Color::white, 0.0f};
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    std::string_view name = inner;
    std::string_view value;
    if (const size_t eq = inner.find('='); eq != std::string_view::npos) {
        name = inner.substr(0, eq);
        value = Unquote(inner.substr(eq + 1));
    }
    // Names match exactly, so <B> and <b > stay literal text.
    if (name == "b") tag.kind = TagKind::Bold;
    else if (name == "i") tag.kind = TagKind::Italic;
    else if (name == "color") tag.kind = TagKind::Color;
    else if (name == "size") tag.kind = TagKind::Size;
    else return std::nullopt;
    const bool takesValue = tag.kind == TagKind::Color || tag.kind == TagKind::Size;
    // A value is refused where none belongs, as in </color=red> or <b=1>. An opening <color>
    // without a value passes this point and fails below on the empty value.
    if (tag.closing || !takesValue) {
        if (inner.find('=') != std::string_view::npos) return std::nullopt;
        return tag;
    }
    if (tag.kind == TagKind::Color) {
        auto c = RichText::ParseColor(value);
        if (!c) return std::nullopt;
        tag.color = *c;
    } else {
        int px = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), px);
        // The whole value has to be one positive integer: "12" passes, while "12px", "1.5", "+5",
        // "0" and a number too large for int are refused.
        if (ec != std::errc() || end != value.data() + value.size() || px <= 0) return std::nullopt;
        tag.size = static_cast<float>(px);
    }
    return tag;
}

bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color.ExactlyEquals(b.color) && a.size == b.size;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // The end check rejects a value with a non-hex character partway, such as "12g456", where
        // from_chars stops early without an error.
        if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        // Six digits are shifted up a byte and made opaque: ff0000 becomes 0xff0000ff.
        return FromRgba(hex.size() == 6 ? (v << 8) | 0xff : v);
    }
    for (const NamedColor& n : kNamedColors)
        if (n.name == value) return FromRgba(n.rgba);
    return std::nullopt;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Color& baseColor, float baseSize) {
    std::vector<RichTextRun> runs;
    // Counters are enough for nested bold and italic, while closing a colour or size has to bring
    // back the enclosing value, hence the stacks. Their bottom entry is the base style and is not
    // popped, so back() is valid.
    int bold = 0, italic = 0;
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    RichTextRun current{{}, false, false, baseColor, baseSize};

    auto flush = [&] {
        if (current.text.empty()) return;
        // Tags that change nothing in the end do not split the text: "a<b></b>b" comes out as the
        // single run "ab".
        if (!runs.empty() && SameStyle(runs.back(), current)) runs.back().text += current.text;
        else runs.push_back(current);
        current.text.clear();
    };
    auto restyle = [&] {
        // Text collected so far belongs to the old style, so it has to be flushed before the style
        // fields change.
        flush();
        current.bold = bold > 0;
        current.italic = italic > 0;
        current.color = colors.back();
        current.size = sizes.back();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
                    bool applied = true;
                    switch (tag->kind) {
                        case TagKind::Bold:
                            // The comma expression lowers the count only when a tag is open and
                            // then yields true, even if the count reaches 0. Each kind is tracked
                            // separately, so <b><i>x</b></i> is accepted.
                            if (tag->closing) applied = bold > 0 && (--bold, true);
                            else ++bold;
                            break;
                        case TagKind::Italic:
                            if (tag->closing) applied = italic > 0 && (--italic, true);
                            else ++italic;
                            break;
                        case TagKind::Color:
                            if (tag->closing) applied = colors.size() > 1 && (colors.pop_back(), true);
                            else colors.push_back(tag->color);
                            break;
                        case TagKind::Size:
                            if (tag->closing) applied = sizes.size() > 1 && (sizes.pop_back(), true);
                            else sizes.push_back(tag->size);
                            break;
                    }
                    if (applied) {
                        restyle();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Only this one character is emitted after a refused tag, so a real tag further in is
        // still found: in "a < b <i>c</i>" the first '<' is literal and <i> still applies.
        current.text.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const RichTextRun& run : Parse(text, Color::white, 0.0f)) out += run.text;
    return out;
}

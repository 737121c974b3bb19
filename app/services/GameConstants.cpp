/*
 * Builds the shared texts and colour tables as function-local statics, so each is made on its
 * first call and then handed out by reference. The texts build on one another: the share text asks
 * for the store page, which asks for the application id, and this works whichever is called first.
 * Paint colours are parsed from hex texts once, when the palette is first needed.
 */
#include "app/services/GameConstants.h"

#include "app/services/HexColorUtils.h"

namespace {

Color FromHex(const char* text) {
    const auto c = HexColorUtils::ParseHexColor(text);
    // Magenta makes a mistyped palette text stand out on screen instead of failing.
    return c ? static_cast<Color>(*c) : Color::magenta;  // the palette texts are always valid
}

}  // namespace

const std::string& GameConstants::ApplicationId() {
    static const std::string id = "com.brickmor.sandbox";
    return id;
}

const std::string& GameConstants::StorePageUrl() {
    static const std::string url = "https://play.google.com/store/apps/details?id=" + ApplicationId();
    return url;
}

const std::string& GameConstants::ShareText() {
    static const std::string text = "#brickmorsandbox " + StorePageUrl();
    return text;
}

const std::array<std::pair<ItemType, Color>, 14>& GameConstants::PaintPalette() {
    // The array size is part of the return type, so a new paint needs the 14 changed here and in
    // the header as well as its own row. IsPaint in ItemType.cpp keeps a separate list of paint
    // kinds.
    static const std::array<std::pair<ItemType, Color>, 14> palette{{
        {ItemType::PaintWhite, FromHex("#f4f4f4")},
        {ItemType::PaintBrightRed, FromHex("#E80F0F")},
        {ItemType::PaintBrightBlue, FromHex("#006cb7")},
        {ItemType::PaintDarkAzure, FromHex("#00a3da")},
        {ItemType::PaintYellowishGreen, FromHex("#cce197")},
        {ItemType::PaintBrightGreen, FromHex("#00af4d")},
        {ItemType::PaintReddishBrown, FromHex("#692e14")},
        {ItemType::PaintBrickYellow, FromHex("#ddc48e")},
        {ItemType::PaintBlack, FromHex("#242424")},
        {ItemType::PaintDarkStoneGray, FromHex("#646765")},
        {ItemType::PaintBrightYellow, FromHex("#ffcd03")},
        {ItemType::PaintLightPurple, FromHex("#f6adcd")},
        {ItemType::PaintOliveGreen, FromHex("#828353")},
        {ItemType::PaintOrange, FromHex("#f67d1f")},
    }};
    return palette;
}

std::optional<Color> GameConstants::PaintColor(ItemType paint) {
    // A linear search, because the paint kinds are not one unbroken run of numbers and can't serve
    // as an index.
    for (const auto& [kind, color] : PaintPalette())
        if (kind == paint) return color;
    return std::nullopt;
}

const std::array<Color, 8>& GameConstants::ConnectionColors() {
    static const std::array<Color, 8> colors{{
        {0.5f, 0.5f, 0.5f, 1},
        {0.952f, 0.733f, 0.137f, 1},
        {0.137f, 0.952f, 0.462f, 1},
        {0.957f, 0.251f, 1, 1},
        {0.737f, 0, 1, 1},
        {0.698f, 0.082f, 0.145f, 1},
        {0.584f, 0, 1, 1},
        {0.5f, 0.5f, 0.5f, 1},
    }};
    return colors;
}

const std::array<Color, 2>& GameConstants::SlotColors() {
    static const std::array<Color, 2> colors{{{0.67f, 0.67f, 0.67f, 1}, {1, 0.772f, 0.031f, 1}}};
    return colors;
}

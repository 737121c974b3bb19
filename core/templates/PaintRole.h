#pragma once

// Which paint surface a part's renderer belongs to. Painted parts enter the item's
// PaintableRenderers in part order: that order is the index of the saved colours.
enum class PaintRole {
    None,
    Secondary,  // a Paintable ("_SecondaryColor")
    Standard,   // a StandardPainter ("_Color")
};

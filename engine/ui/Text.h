#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextRun.h"
#include "engine/ui/TextAnchor.h"

// A label. With supportRichText the tags <b>, <i>, <color=...>, <size=N> stay in text() and style
// the drawing; without it they are shown as written.
class Text final : public Graphic {
public:
    Text() { SetRaycastTarget(false); }  // labels let clicks through to the widget below

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool on) { supportRichText_ = on; }

    // The styled runs the front end draws (one plain run without rich text).
    std::vector<RichTextRun> runs() const;
    // The characters a reader sees.
    std::string visibleText() const;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
};

/*
 * Hands the label's string to RichText when tags are supported, and otherwise passes it through
 * unparsed as one plain run.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

std::vector<RichTextRun> Text::runs() const {
    if (supportRichText_) return RichText::Parse(text_, color(), float(fontSize_));
    if (text_.empty()) return {};
    return {RichTextRun{text_, false, false, color(), float(fontSize_)}};
}

std::string Text::visibleText() const { return supportRichText_ ? RichText::Strip(text_) : text_; }

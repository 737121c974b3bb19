/*
 * Keeps progress text until a label setter is registered, then hands new text straight to that
 * setter; the kept text is written only while no label is set.
 */
#include "mods/LogUI.h"

namespace {
std::string& Kept() {
    static std::string text;
    return text;
}
std::function<void(const std::string&)>& Label() {
    static std::function<void(const std::string&)> label;
    return label;
}
}  // namespace

void LogUI::SetText(const std::string& text) {
    if (Label()) Label()(text);
    else Kept() = text;
}

void LogUI::SetLabel(std::function<void(const std::string&)> label) {
    Label() = std::move(label);
    if (Label()) Label()(Kept());
}

const std::string& LogUI::InitialText() { return Kept(); }

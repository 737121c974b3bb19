#pragma once

#include <functional>
#include <string>

// The mod loader's progress label: text set before the label exists is shown once it is made.
class LogUI {
public:
    static void SetText(const std::string& text);
    // The label (desktop) registers its setter; the kept text is shown at once.
    static void SetLabel(std::function<void(const std::string&)> label);
    static const std::string& InitialText();
};

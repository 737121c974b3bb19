#pragma once

#include <string_view>

// What a step shows or does while it runs: Enter shows it, Exit takes it back.
class TutorialStep {
public:
    virtual ~TutorialStep() = default;
    virtual void Enter() {}
    virtual void Exit() {}
    // The class name, for the step machine's log.
    virtual std::string_view Kind() const = 0;
};

// Shows nothing (the default action).
class TutorialEmptyStep final : public TutorialStep {
public:
    std::string_view Kind() const override { return "TutorialEmptyStep"; }
};

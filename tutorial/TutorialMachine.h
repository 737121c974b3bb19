#pragma once

// What a step's action or trigger may ask of the running step machine.
class TutorialMachine {
public:
    virtual ~TutorialMachine() = default;
    virtual void NextStepTriggered() = 0;
    virtual void PreviousStepTriggered(int count) = 0;
    virtual void SuccessSound() = 0;
};

#pragma once

// Every logic gate kind.
struct LogicSave {
    bool IsOn = false;
};

#pragma once

// The three states in which a named action or an on-screen button is asked for.
enum class ActionEvent {
    Down,   // pressed this frame
    Press,  // held
    Up,     // released this frame
};

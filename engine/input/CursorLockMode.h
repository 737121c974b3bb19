#pragma once

enum class CursorLockMode {
    None,      // free
    Locked,    // held at the window centre; only relative motion ("Mouse X/Y") changes
    Confined,  // kept inside the window
};

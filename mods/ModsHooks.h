#pragma once

// Installs the hooks through which lower layers reach the mods: the mod block's registry and
// script host (ModBlockHooks). Called once by the composition root.
struct ModsHooks {
    static void Install();
};

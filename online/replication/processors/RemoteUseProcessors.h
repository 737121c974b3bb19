#pragma once

// What other players do with machines: 16 (driving buttons), 36 (lifted Roots released), 69 (a
// mortar fired).
void RegisterRemoteUseProcessors();

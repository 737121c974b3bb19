#pragma once

// The players' codes: 8 (a character), 10 (a seat taken), 34 (chat), 50 (a character asked
// for), 66 to 68 (the players check).
void RegisterPlayerProcessors();

// Puts a remote player's character back on its feet after its seat let it go.
void StandRemotePlayerUp(int actor);

#pragma once

// The motion stream's codes: 3 and 7 (states), 4 (buffer clear), 5 and 6 (teleports), 58 (forced
// full sends).
void RegisterMotionProcessors();

#pragma once

#include <memory>

#include "engine/platform/CallbackToken.h"

// Owns one bus listener: the listener ends when the token is destroyed or Reset(), and from then on it
// is never called again, not even by a dispatch that is already running. Hold it as a member of the
// component whose handler it calls.
using Subscription = CallbackToken;

#pragma once

// The record lives with the model, which raises and handles it.
#include "core/events/BearingNetworkArgs.h"

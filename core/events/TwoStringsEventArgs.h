/*
 * Pairs the address of a document with the name to save it under.
 */
#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "DownloadVkPostDoc".
struct TwoStringsEventArgs : EventArgs {
    std::string DocUrl;
    std::string SaveName;
};

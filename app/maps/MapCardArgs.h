#pragma once

#include "core/EventArgs.h"
#include "engine/scene/Ref.h"

class MapCard;

// The card whose map is to be installed ("DownloadMap").
struct MapCardArgs : EventArgs {
    Ref<MapCard> Card;
};

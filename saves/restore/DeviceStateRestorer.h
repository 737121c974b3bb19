#pragma once

#include "engine/math/Color.h"

class Block;
class Bearing;
class MultiBlock;
class Renderer;
struct BearingSave;
struct ConnectionRecord;
struct MultiblockSave;
struct RestoreContext;

// Gives a restored item what its template cannot know: device state, colours, the GUIDs of its
// connection points and its place in the tables of the joint step. State goes in twice: at once for
// a device nothing fed when saved, and for every device after the links are re-made (connecting
// changes device inputs).
class DeviceStateRestorer {
public:
    // Right after the item was put into its Root.
    static void RestoreDeviceState(const MultiblockSave& record, MultiBlock& item, RestoreContext& context);

    static void ApplySave(MultiBlock& item, const MultiblockSave& record);
    static void ApplySave(Bearing& bearing, const BearingSave& record, Block& block);
    static void ApplySave(const ConnectionRecord& record);

    // The item's single point takes the saved GUID; the point is recorded and registered.
    static void AddConnectionRecord(RestoreContext& context, MultiBlock& item, const MultiblockSave& record);
    static void AddConnectionRecord(RestoreContext& context, Bearing& bearing, const BearingSave& record,
                                    Block& block);
    // Several points by index; saved entries beyond the item's list are ignored.
    static void AddConnectionRecords(RestoreContext& context, MultiBlock& item, const MultiblockSave& record);

    // Paints through the shared material cache: renderers painted alike share one material.
    static void PaintRenderer(Renderer& renderer, const Color& color, bool secondary);
};

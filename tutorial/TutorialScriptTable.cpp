/*
 * Lays out the whole lesson as one straight run of calls, each appending its steps behind those of
 * the calls before. Later calls lean on what earlier ones have the player build: cells are named
 * in the grid of a root, and roots 1 and 2 come into use only after the waits for a new root.
 * Moving a call can therefore break those after it, and adding or dropping a step shifts the later
 * index ranges in the comments.
 */
#include "tutorial/TutorialScript.h"

// The tutorial itself: from walking about to driving the car just built. The comments give the
// index range each group of calls writes.
void TutorialScript::AddAll() {
    const Vector3 none{0, 0, 0};
    const Vector3 down{0, -1, 0}, forward{0, 0, 1}, back{0, 0, -1};
    // A half turn about x, for the markers of blocks that hang under an earlier one, such as {20,
    // -1, -9} under {20, 0, -9}.
    const Vector3 flip{180, 0, 0};
    const auto tap = [this](const char* name) { AddTapButton(parts_.Control(name)); };
    const auto item = [this](const char* type) { AddTapButton(parts_.Item(type)); };

    // 0-13: walking, looking, the first block, stretching.
    AddMoveTask();
    AddLookTask();
    AddSuccess();
    AddShowLookPad();
    AddShowJoystick();
    AddPlacePlayer({10, 0, 0}, {-180, -26});
    AddPlaceBlock(-1, {20, 0, -9}, none);
    AddSuccess();
    // Both pads go away before a run of button taps and come back before work in the world. This
    // holds up to the wiring, after which AddAll hides them no more.
    AddHideJoystick();
    AddHideLookPad();
    // The same button is tapped again after the two-cell placement, so stretching brackets that
    // placement alone.
    tap("StretchButton");
    AddShowLookPad();
    AddShowJoystick();
    // 14-20
    AddPlaceTwoCells(-1, {20, 1, -9}, {24, 1, -7});
    AddSuccess();
    AddHideLookPad();
    AddHideJoystick();
    // 21-36: the inventory, the driver seat, turning before placing.
    tap("StretchButton");
    tap("InventoryButton");
    tap("InventoryQuickAccessSwitchTabButton");
    item("DriverSeat");
    tap("EquipButton");
    tap("CloseInventoryButton");
    AddSuccess();
    tap("SwitchQuickSlotsTab");
    AddShowJoystick();
    AddShowLookPad();
    // The stretched layer covers x 20 to 24 and z -9 to -7 at y 1, so this cell is on top of its
    // middle.
    AddPlaceBlock(-1, {22, 2, -8}, none, {0, 90, 0});
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 37-50: the engine.
    tap("InventoryButton");
    item("Engine");
    tap("EquipButton");
    tap("CloseInventoryButton");
    tap("QuickSlot2");
    AddShowJoystick();
    AddShowLookPad();
    AddPlacePlayer({7, 0, -1.6f}, {-220, -10});
    AddPlaceBlock(-1, {19, 1, -8}, {0, 0, 90}, {0, 0, 90});
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 51-59: deleting.
    tap("QuickSlot3");
    AddShowJoystick();
    AddShowLookPad();
    AddPlacePlayer({7, 0, -7}, {-300, -19});
    // This is the first block placed; its cell has to be empty again for the column that later
    // starts there on root 0.
    AddDeleteBlock(-1, {20, 0, -9}, {20, 0, -10}, {-90, 0, 0});
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 60-70: lifting with the gravity tool.
    tap("SwitchQuickSlotsTab");
    tap("SwitchQuickSlotsTab");
    tap("QuickSlot4");
    AddShowJoystick();
    AddShowLookPad();
    // The lift comes before anything is hung below: those cells reach down to y -2, under the y 0
    // of the first block.
    AddGrabAndLift({24, 1, -8}, {-90, 0, 0}, 4);
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 71-82: attaching under the lifted body.
    tap("QuickSlot5");
    AddShowJoystick();
    AddShowLookPad();
    AddPlacePlayer({11, 0, -6}, {-362, 43});
    AddAttachToFace(0, {24, 1, -9}, down);
    AddSuccess();
    AddAttachToFace(0, {24, 1, -7}, down);
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 83-101: the axles, each on a Root of its own.
    tap("QuickSlot1");
    AddShowJoystick();
    AddShowLookPad();
    AddPlaceBlock(0, {24, 0, -9}, flip);
    AddWaitNewRoot();
    // The numbers fit a grid turned half round about y, where x, z becomes -x - 1, -z - 1: the
    // block at 24, -9 on root 0 gives -25, 8 here, and y -1 is the cell below it.
    AddPlaceBlock(1, {-25, -1, 8}, flip);
    AddPlaceBlock(1, {-25, -2, 8}, flip);
    AddSuccess();
    AddPlaceBlock(0, {24, 0, -7}, flip);
    AddWaitNewRoot();
    AddPlaceBlock(2, {-25, -1, 6}, flip);
    AddPlaceBlock(2, {-25, -2, 6}, flip);
    AddSuccess();
    // 102-121
    AddWait(0.5f);
    AddPlacePlayer({10, 0, -6.5f}, {-360, 26});
    // Written from the top down, because each block hangs on the one before it, the first on the
    // layer at y 1.
    for (const Point cell : {Point(20, 0, -9), Point(20, -1, -9), Point(20, -2, -9)}) AddPlaceBlock(0, cell, flip);
    AddSuccess();
    AddWait(0.5f);
    AddPlacePlayer({8, 0, -1.8f}, {-226, 27});
    for (const Point cell : {Point(20, 0, -7), Point(20, -1, -7), Point(20, -2, -7)}) AddPlaceBlock(0, cell, flip);
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 122-140: the wheel mounts.
    tap("QuickSlot5");
    AddShowJoystick();
    AddShowLookPad();
    AddPlacePlayer({10, 0, -6.5f}, {-337, 9});
    // With the grid turned, forward on root 1 is the same side as back on root 0.
    AddAttachToFace(1, {-25, -2, 8}, forward);
    AddWait(0.5f);
    AddPlacePlayer({11, 0, -6.6f}, {-370, 4});
    AddAttachToFace(0, {20, -2, -9}, back);
    AddWait(0.5f);
    AddPlacePlayer({9, 0, -1}, {-568, 18});
    AddAttachToFace(0, {20, -2, -7}, forward);
    AddAttachToFace(2, {-25, -2, 6}, back);
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 141-161: the wheels.
    tap("InventoryButton");
    item("Wheel");
    tap("EquipButton");
    tap("CloseInventoryButton");
    tap("SwitchQuickSlotsTab");
    tap("QuickSlot3");
    AddShowJoystick();
    AddShowLookPad();
    AddPlaceBlock(1, {-25, -2, 5}, {90, -180, 0});
    // One cell forward of the mount's cell: z -7 + 1 = -6. The wheel on the other side has -9 - 1
    // = -10.
    AddPlaceBlock(0, {20, -2, -6}, {90, 0, 0});
    AddWait(0.5f);
    AddPlacePlayer({10, 0, -7}, {-700, 14});
    AddPlaceBlock(2, {-25, -2, 9}, {-90, -180, 0});
    AddPlaceBlock(0, {20, -2, -10}, {-90, 0, 0});
    AddSuccess();
    AddHideJoystick();
    AddHideLookPad();
    // 162-189: wiring.
    tap("SwitchQuickSlotsTab");
    tap("SwitchQuickSlotsTab");
    AddShowJoystick();
    AddShowLookPad();
    AddPlacePlayer({10, 0, -8}, {-707, 25});
    AddConnectPair(0, 1);
    AddSuccess();
    AddConnectPair(0, 2);
    AddConnectPair(0, 3);
    AddSuccess();
    AddConnectPair(1, 4);
    AddConnectPair(1, 7);
    AddSuccess();
    // 190-197
    AddToggleConnection(2);
    AddSuccess();
    AddToggleConnection(3);
    AddToggleConnection(7);
    AddSuccess();
    // 198-206
    AddEngineSetup(0, 5);
    AddSuccess();
    // 207-212: into the driver seat.
    tap("QuickSlot4");
    AddTapTouchButton("UseButton");
    AddSuccess();
    AddEnterSeat(0);
    AddSuccess();
}

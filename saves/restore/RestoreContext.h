#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Ref.h"
#include "saves/restore/BearingRecord.h"
#include "saves/restore/ConnectionRecord.h"
#include "saves/restore/JointRecord.h"

class DriverSeat;
class PassengerSeat;
class Rigidbody;
class Suspension;
class SuspensionSecondBase;

// What one restore gathers on its way and hands from step to step; dropped when the restore ends.
struct RestoreContext {
    std::vector<ConnectionRecord> ConnectionRecords;
    std::vector<JointRecord> JointRecords;
    std::vector<BearingRecord> BearingRecords;
    std::vector<Ref<Rigidbody>> RigidBodies;  // of the dynamic Roots, in creation order
    std::unordered_map<std::string, Ref<DriverSeat>> DriverSeats;        // by item GUID text
    std::unordered_map<std::string, Ref<PassengerSeat>> PassengerSeats;  // by item GUID text
    std::unordered_map<std::string, Ref<Suspension>> Suspensions;          // first bases, by item GUID text
    std::unordered_map<std::string, Ref<SuspensionSecondBase>> SecondBases;  // by item GUID text
    // Records that were dropped or repaired (bad GUIDs, missing partners...): each logged once; the
    // player hears of them in one message at the end.
    int Problems = 0;
    std::unordered_set<std::string> ItemGuids;  // GUID texts given to restored items so far

    void Problem(const std::string& logLine);
};

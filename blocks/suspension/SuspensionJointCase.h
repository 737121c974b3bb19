#pragma once

class Root;
struct JointData;

// The suspension case of a Root's joint record (JointData::SuspensionCase): when `root` is a
// suspension's second part, both bases' item GUIDs and the first base's saved anchor; else false.
bool SuspensionJointCase(const Root& root, JointData& out);

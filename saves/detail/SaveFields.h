/*
 * Compile-time walks over the save records: each overload hands the visitor a name and a reference
 * to the matching field, pair after pair, without testing a value. A nested record or a list is
 * passed as one field, so going down into it is the visitor's work, for which it can call
 * VisitFields again. Constness follows the record argument, which lets one list serve both a
 * visitor that reads fields and one that assigns them. The visitor itself is taken by non-const
 * reference and can carry state from one member to the next.
 */
#pragma once

// The member names and their order for every save record, in one place: the writer and the reader
// both walk these lists, so the text form cannot drift between them. A visitor is called as
// v("Name", field) for each member in file order.

#include <concepts>
#include <type_traits>

#include "core/records/BlueprintSave.h"
#include "core/records/LevelSave.h"

namespace detail {

// Const is stripped before the comparison, so `LevelSave` and `const LevelSave` select the same
// overload, and with the const one the fields arrive as const. The match is otherwise exact: a
// derived or convertible type finds no overload and fails to compile instead of being walked in
// part.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// Level-wide values come first and the roots last. A field added to the record but not to its list
// still compiles and is silently passed over by each visitor, so the two must be changed together.
template <class V, RecordOf<LevelSave> R>
void VisitFields(V& v, R& r) {
    v("Version", r.Version);
    v("MapName", r.MapName);
    v("CustomMapId", r.CustomMapId);
    v("CustomMapName", r.CustomMapName);
    v("PlayerPosition", r.PlayerPosition);
    v("PlayerRotation", r.PlayerRotation);
    v("InDriverSeat", r.InDriverSeat);
    v("DriverSeatGUID", r.DriverSeatGUID);
    v("DriverSeatCameraMode", r.DriverSeatCameraMode);
    v("QuickAccess", r.QuickAccess);
    v("GroundRoot", r.GroundRoot);
    v("DynamicRoots", r.DynamicRoots);
}

// The roots lead here, unlike in a level, and the descriptive texts and the viewpoint follow them.
template <class V, RecordOf<BlueprintSave> R>
void VisitFields(V& v, R& r) {
    v("DynamicRoots", r.DynamicRoots);
    v("Description", r.Description);
    v("Author", r.Author);
    v("PointOfViewPosition", r.PointOfViewPosition);
    v("PointOfViewRotation", r.PointOfViewRotation);
}

// The items and bearings come before the root's own pose and GUID, so a visitor working strictly
// in order meets the children before it knows the identity of their root.
template <class V, RecordOf<RootSave> R>
void VisitFields(V& v, R& r) {
    v("Multiblocks", r.Multiblocks);
    v("Bearings", r.Bearings);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
    v("Mass", r.Mass);
    v("GUID", r.GUID);
    // Joint may be unset. The visitor gets the field itself either way and has to deal with the
    // unset case.
    v("Joint", r.Joint);
    v("MultiblockAttachedToBearingGUID", r.MultiblockAttachedToBearingGUID);
    v("SuspensionSecondBaseGUID", r.SuspensionSecondBaseGUID);
    v("SavedAnchor", r.SavedAnchor);
    v("RelativePosition", r.RelativePosition);
    v("RelativeRotation", r.RelativeRotation);
}

// All 27 members are visited whatever ItemType says, so a plain WoodBlock still yields a call for
// each device record with an empty optional. How an absent record looks in the text is up to the
// visitor.
template <class V, RecordOf<MultiblockSave> R>
void VisitFields(V& v, R& r) {
    v("GUID", r.GUID);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
    v("ItemType", r.ItemType);
    v("IsGrounded", r.IsGrounded);
    v("PushButton", r.PushButton);
    v("Switch", r.Switch);
    v("Sensor", r.Sensor);
    v("Thruster", r.Thruster);
    v("DriverSeat", r.DriverSeat);
    // Two members whose names differ by one letter: the first is an optional single record, the
    // next a list, and a visitor has to match the whole name to keep them apart.
    v("Connection", r.Connection);
    v("Connections", r.Connections);
    v("Engine", r.Engine);
    v("Controller", r.Controller);
    v("FlashLights", r.FlashLights);
    v("Logic", r.Logic);
    v("Timer", r.Timer);
    v("Sign", r.Sign);
    v("SpeechBlock", r.SpeechBlock);
    v("HoverEngine", r.HoverEngine);
    v("Suspension", r.Suspension);
    v("SuspensionSecondBase", r.SuspensionSecondBase);
    v("Shield", r.Shield);
    v("Mortar", r.Mortar);
    v("SimpleModBlock", r.SimpleModBlock);
    v("Colors", r.Colors);
    v("Decorations", r.Decorations);
}

// ConnectionsCount is a stored value of its own, not derived from OutgoingConnections here. The
// device restore reads a count of 0 as an unlinked point, so the two have to be kept in step by
// whoever fills the record.
template <class V, RecordOf<ConnectionSave> R>
void VisitFields(V& v, R& r) {
    v("ItemType", r.ItemType);
    v("GUID", r.GUID);
    v("OutgoingConnections", r.OutgoingConnections);
    v("ConnectionsCount", r.ConnectionsCount);
}

template <class V, RecordOf<DecorationSave> R>
void VisitFields(V& v, R& r) {
    v("ItemType", r.ItemType);
    v("LocalPosition", r.LocalPosition);
    v("LocalRotation", r.LocalRotation);
    v("Colors", r.Colors);
}

// Side travels as a raw value and is range checked only when the bearing is restored, where it
// picks the block side that receives Multiplier. The six joint GUIDs are references to other
// objects and are rewritten when a blueprint gets new identities.
template <class V, RecordOf<BearingSave> R>
void VisitFields(V& v, R& r) {
    v("BlockPoint", r.BlockPoint);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
    v("Multiplier", r.Multiplier);
    v("Index", r.Index);
    v("Side", r.Side);
    v("Color", r.Color);
    v("IsNeutral", r.IsNeutral);
    v("IsControlledBySeat", r.IsControlledBySeat);
    v("IsControlledByEngine", r.IsControlledByEngine);
    v("Connection", r.Connection);
    v("BackJointGUID", r.BackJointGUID);
    v("ForwardJointGUID", r.ForwardJointGUID);
    v("UpJointGUID", r.UpJointGUID);
    v("DownJointGUID", r.DownJointGUID);
    v("LeftJointGUID", r.LeftJointGUID);
    v("RightJointGUID", r.RightJointGUID);
}

// The text names carry an "m_" prefix that the fields lack. Only the string reaches the visitor,
// so a field can be renamed freely, while a changed string changes the text form.
template <class V, RecordOf<JointDriveSave> R>
void VisitFields(V& v, R& r) {
    v("m_PositionSpring", r.PositionSpring);
    v("m_PositionDamper", r.PositionDamper);
    v("m_MaximumForce", r.MaximumForce);
}

template <class V, RecordOf<SoftJointLimitSave> R>
void VisitFields(V& v, R& r) {
    v("Limit", r.Limit);
    v("Bounciness", r.Bounciness);
}

template <class V, RecordOf<SoftJointLimitSpringSave> R>
void VisitFields(V& v, R& r) {
    v("Spring", r.Spring);
    v("Damper", r.Damper);
}

template <class V, RecordOf<JointSave> R>
void VisitFields(V& v, R& r) {
    v("ConnectedBodyGUID", r.ConnectedBodyGUID);
    v("Anchor", r.Anchor);
    v("Axis", r.Axis);
    v("ConnectedAnchor", r.ConnectedAnchor);
    v("SecondaryAxis", r.SecondaryAxis);
    v("TargetRotation", r.TargetRotation);
    v("AngularXMotion", r.AngularXMotion);
    v("AngularYMotion", r.AngularYMotion);
    v("AngularZMotion", r.AngularZMotion);
    v("AngularXDrive", r.AngularXDrive);
    v("AngularYZDrive", r.AngularYZDrive);
    v("NewInfo", r.NewInfo);
    v("LinearLimit", r.LinearLimit);
    v("LinearLimitSpring", r.LinearLimitSpring);
    v("XMotion", r.XMotion);
    v("YMotion", r.YMotion);
    v("ZMotion", r.ZMotion);
    v("ProjectionMode", r.ProjectionMode);
    // The string is the member name exactly as spelled in the text form, so altering its letters
    // alters the file layout even when the field is renamed with it.
    v("EnalbleCollision", r.EnalbleCollision);
}

// The same two names as for a switch, but the exact type match in RecordOf keeps the overloads
// apart, so either record can gain a member alone.
template <class V, RecordOf<PushButtonSave> R>
void VisitFields(V& v, R& r) {
    v("IsOn", r.IsOn);
    v("Index", r.Index);
}

template <class V, RecordOf<SwitchSave> R>
void VisitFields(V& v, R& r) {
    v("IsOn", r.IsOn);
    v("Index", r.Index);
}

template <class V, RecordOf<SensorSave> R>
void VisitFields(V& v, R& r) {
    v("SwitchMode", r.SwitchMode);
    v("RayLength", r.RayLength);
    v("IsOn", r.IsOn);
}

template <class V, RecordOf<ThrusterSave> R>
void VisitFields(V& v, R& r) {
    v("MaxForce", r.MaxForce);
    v("IsInputConnected", r.IsInputConnected);
    v("IsOn", r.IsOn);
}

template <class V, RecordOf<DriverSeatSave> R>
void VisitFields(V& v, R& r) {
    v("WheelRotation", r.WheelRotation);
}

template <class V, RecordOf<EngineSave> R>
void VisitFields(V& v, R& r) {
    v("MaxSpeed", r.MaxSpeed);
    v("CurrentSpeed", r.CurrentSpeed);
    v("IsInputConnected", r.IsInputConnected);
}

// connectionGUID starts with a lower-case letter, unlike the GUID names of the other records, and
// a visitor that compares names by case needs it so.
template <class V, RecordOf<BearingInfoSave> R>
void VisitFields(V& v, R& r) {
    v("connectionGUID", r.connectionGUID);
    v("Tasks", r.Tasks);
}

template <class V, RecordOf<ControllerSave> R>
void VisitFields(V& v, R& r) {
    v("Speed", r.Speed);
    v("IsLooped", r.IsLooped);
    v("IsInputConnected", r.IsInputConnected);
    v("IsOn", r.IsOn);
    v("CurrentPosition", r.CurrentPosition);
    // These entries are BearingInfoSave, not the BearingSave entries a root lists under the same
    // name.
    v("Bearings", r.Bearings);
}

template <class V, RecordOf<FlashLightsSave> R>
void VisitFields(V& v, R& r) {
    v("Color", r.Color);
}

template <class V, RecordOf<LogicSave> R>
void VisitFields(V& v, R& r) {
    v("IsOn", r.IsOn);
}

// Buffer is visited ahead of BufferSize, so a visitor that handles Buffer cannot count on having
// seen the size.
template <class V, RecordOf<TimerSave> R>
void VisitFields(V& v, R& r) {
    v("IsOn", r.IsOn);
    v("Buffer", r.Buffer);
    v("BufferSize", r.BufferSize);
}

template <class V, RecordOf<SignSave> R>
void VisitFields(V& v, R& r) {
    v("Text", r.Text);
    v("TextColor", r.TextColor);
    v("BackColor", r.BackColor);
}

template <class V, RecordOf<SpeechBlockSave> R>
void VisitFields(V& v, R& r) {
    v("Text", r.Text);
    v("BaseFrequency", r.BaseFrequency);
    v("Voice", r.Voice);
}

template <class V, RecordOf<HoverEngineSave> R>
void VisitFields(V& v, R& r) {
    v("Height", r.Height);
    v("IsOn", r.IsOn);
}

template <class V, RecordOf<SuspensionSave> R>
void VisitFields(V& v, R& r) {
    v("Spring", r.Spring);
    v("Damper", r.Damper);
    v("Anchor", r.Anchor);
    v("ConnectedAnchor", r.ConnectedAnchor);
    // The other half of the link is FirstBaseGUID in the second base's record. Both must change
    // through the same map or the two halves lose each other.
    v("SecondBaseGUID", r.SecondBaseGUID);
    v("SavedAnchor", r.SavedAnchor);
}

template <class V, RecordOf<SuspensionSecondBaseSave> R>
void VisitFields(V& v, R& r) {
    v("FirstBaseGUID", r.FirstBaseGUID);
}

template <class V, RecordOf<ShieldSave> R>
void VisitFields(V& v, R& r) {
    v("Size", r.Size);
}

template <class V, RecordOf<MortarSave> R>
void VisitFields(V& v, R& r) {
    v("Force", r.Force);
    v("Delay", r.Delay);
}

// The names here are lower or camel case and reach the visitor unchanged.
template <class V, RecordOf<SimpleModBlockSave> R>
void VisitFields(V& v, R& r) {
    v("uuid", r.uuid);
    v("modname", r.modname);
    v("modinfo", r.modinfo);
    v("dataInt", r.dataInt);
    v("dataString", r.dataString);
    v("dataBoolean", r.dataBoolean);
    v("dataFloat", r.dataFloat);
    v("dataVector3", r.dataVector3);
    v("dif", r.dif);
    v("nor", r.nor);
    v("met", r.met);
    v("scale", r.scale);
    v("mesh", r.mesh);
}

}  // namespace detail

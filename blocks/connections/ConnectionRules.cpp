/*
 * Decides which pairs of connection points may be joined and carries out the joining and parting.
 * BuildTable fills two maps keyed by the ordered pair of kinds; Connect and Disconnect look up the
 * action and run it. An action finds the devices behind the points, tests its own conditions,
 * changes the devices and calls Link or Unlink, which update both points' lists and the drawn
 * line. A refused join returns before anything is changed and gives the caller no result. Actions
 * refer to the rules object, so it must stay at one address while they are in use.
 */
#include "blocks/connections/ConnectionRules.h"

#include <algorithm>

#include "app/services/GameConstants.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/connections/LineRendererInit.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/mods/IModConnectionScript.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "core/Block.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {

// Starts out null and owns nothing; SetInstance fills it and the destructor may clear it.
ConnectionRules*& InstanceSlot() {
    static ConnectionRules* instance = nullptr;
    return instance;
}

bool IsMod(const Connection& c) { return IsModKind(c.Type); }

// The device behind a point: on the item's object (or below it), else around the point itself.
template <class T>
T* FindDevice(const Connection& point) {
    // The first match wins, so a device on the item beats one found around the point. The result
    // is null when all three searches fail.
    if (const GameObject* main = point.MainObject.get())
        if (T* t = main->GetComponentInChildren<T>(true)) return t;
    if (T* t = point.GetComponentInParent<T>(true)) return t;
    return point.gameObject()->GetComponentInChildren<T>(true);
}

// Of the two points, the one of `kind` (the actions of "both ways, same order" pairs see either order).
Connection& Pick(Connection& a, Connection& b, ItemType kind) { return b.Type == kind && a.Type != kind ? b : a; }
// Compares addresses, not kinds, so picked must refer to a or b itself. For (Engine, Bearing) and
// kind Bearing, Pick gives b and this gives a.
Connection& Other(Connection& a, Connection& b, const Connection& picked) { return &picked == &a ? b : a; }

// The point of `kind` with its device, and the other point with its device (null where not found).
template <class KindDevice, class OtherDevice>
struct Ends {
    Connection& point;
    Connection& other;
    KindDevice* device;
    OtherDevice* otherDevice;
};

// Lets an action registered for both orders work on named roles: (Engine, Bearing) and (Bearing,
// Engine) both give the bearing as point and the engine as other. The points are references to the
// originals, so flags set through them stick; either device may be null.
template <class KindDevice, class OtherDevice>
Ends<KindDevice, OtherDevice> EndsOf(Connection& a, Connection& b, ItemType kind) {
    Connection& point = Pick(a, b, kind);
    Connection& other = Other(a, b, point);
    return {point, other, FindDevice<KindDevice>(point), FindDevice<OtherDevice>(other)};
}

bool IncomingFull(const Connection& c) {
    // Both sides are widened to signed 64 bits, so a negative limit stays negative instead of
    // turning into a huge unsigned number. With a limit of 1, no link gives 0 >= 1, not full, and
    // one link gives 1 >= 1, full; a limit of 0 or less is full from the start.
    return static_cast<int64_t>(c.IncomingConnections.size()) >= static_cast<int64_t>(c.LimitIncomingConnections);
}

// Null when the bearing has no parent block or the block gives no joint for that side. SetDrives
// and HoldAtRest both accept that, so flags and links can change without a joint.
ConfigurableJoint* JointOf(const Bearing& bearing) {
    const Block* block = bearing.ParentBlock.get();
    return block ? block->GetJointBySide(bearing.Side) : nullptr;
}

void SetDrives(ConfigurableJoint* joint, const JointDrive& drive) {
    if (!joint) return;
    joint->SetAngularXDrive(drive);
    joint->SetAngularYZDrive(drive);
}

// A joined bearing starts at rest under the driver's drive.
void HoldAtRest(const Bearing& bearing, const JointDrive& drive) {
    if (ConfigurableJoint* joint = JointOf(bearing)) {
        SetDrives(joint, drive);
        joint->SetTargetRotation(Quaternion::identity);
    }
}

// Engine and controller refuse a bearing some other driver holds, and say so.
bool NeutralOrLog(const Bearing& bearing) {
    // The joins of engine, seat and controller clear IsNeutral and their partings set it again,
    // which keeps a bearing to one driver at a time.
    if (bearing.IsNeutral) return true;
    Debug::Log("not neutral");
    return false;
}

// The flags a driver of bearings sets: on the bearing's point and on the bearing.
struct BearingDriver {
    // Pointers to members, so that SetDrivenBy serves seat and controller with one body: the
    // driver value picks which pair of flags is written.
    bool Connection::*pointFlag;
    bool Bearing::*drivenBy;
};
constexpr BearingDriver kSeatDriver{&Connection::IsBearingAndConnectedToSeat, &Bearing::IsControlledBySeat};
constexpr BearingDriver kControllerDriver{&Connection::IsBearingAndConnectedToController,
                                          &Bearing::IsControlledByController};

// A seat or controller takes (driven) or lets go of a bearing: the flags first, then the arrow.
void SetDrivenBy(Connection& bearingPoint, Bearing& bearing, const BearingDriver& driver, bool driven) {
    bearingPoint.*driver.pointFlag = driven;
    bearing.*driver.drivenBy = driven;
    bearing.IsNeutral = !driven;
    bearing.ShowRotationIcon(driven);
}

// Signal transfer. Wire: the receiver joins the sender's list and at once gets the present value.
bool Wire(Connection& s, Connection& r) {
    auto* sender = s.GetComponent<SignalSender>();
    auto* receiver = r.GetComponent<MultiSignalReceiver>();
    if (!sender || !receiver) {
        Debug::LogWarning("signal point without sender or receiver");
        return false;
    }
    // Nothing is stored until both components are found, so a failed Wire leaves no half link. The
    // GUID passed with the first value is the one Unwire passes later to withdraw it.
    sender->SignalReceivers.emplace_back(receiver);
    receiver->InvokeSignalReceived(sender->IsOn(), s.GUID.ToGuid());
    return true;
}

bool Holds(const SignalSender* sender, const MultiSignalReceiver* receiver) {
    if (!sender || !receiver) return false;
    return std::any_of(sender->SignalReceivers.begin(), sender->SignalReceivers.end(),
                       [&](const Ref<MultiSignalReceiver>& r) { return r.get() == receiver; });
}

bool HoldsSignal(Connection& s, Connection& r) {
    return Holds(s.GetComponent<SignalSender>(), r.GetComponent<MultiSignalReceiver>());
}

// Unwire: false then input-removed, both tagged with the sender's GUID, then the link goes.
void Unwire(ConnectionRules& rules, Connection& s, Connection& r) {
    auto* sender = s.GetComponent<SignalSender>();
    auto* receiver = r.GetComponent<MultiSignalReceiver>();
    // A pair not wired in this direction stops here, before signals or links are touched. It also
    // means the find_if below has an entry to find, since erasing end() is undefined.
    if (!Holds(sender, receiver)) return;
    auto& list = sender->SignalReceivers;
    // The receiver leaves the list before the closing calls, so while they run it is no longer
    // among the sender's targets.
    list.erase(std::find_if(list.begin(), list.end(), [&](const Ref<MultiSignalReceiver>& x) { return x.get() == receiver; }));
    const Guid guid = s.GUID.ToGuid();
    receiver->InvokeSignalReceived(false, guid);
    receiver->InvokeInputRemoved(guid);
    rules.Unlink(s, r);
}

// Wire, and draw the line in the sending point's colour when it took.
bool WireAndLink(ConnectionRules& rules, Connection& s, Connection& r) {
    if (!Wire(s, r)) return false;
    rules.Link(s, r, s.Color);
    return true;
}

// Mod points: the first point is the sender when it sends and the second receives, else the second is.
void UnwireMods(ConnectionRules& rules, Connection& a, Connection& b) {
    if (a.IsSignalSender && b.IsSignalReceiver) Unwire(rules, a, b);
    else Unwire(rules, b, a);
}

// A driver seat as the one input of a device of `kind`: `set(device, joined)` switches the device over,
// then the line is drawn or removed. `firstInputOnly`: refuse a device that has an input already.
template <class Device, class Set>
ConnectionRules::Action SeatJoin(ConnectionRules& rules, ItemType kind, bool firstInputOnly, Set set) {
    // The lambda outlives this call, so the kind, the flag and the setter are captured by value,
    // while rules is held by reference and has to outlive the action.
    return [&rules, kind, firstInputOnly, set](Connection& a, Connection& b) {
        Connection& point = Pick(a, b, kind);
        Connection& seatPoint = Other(a, b, point);
        Device* device = FindDevice<Device>(point);
        // With firstInputOnly, one incoming link from whatever source is enough to refuse the
        // seat; LimitIncomingConnections plays no part here.
        if (!device || (firstInputOnly && !point.IncomingConnections.empty())) return;
        set(*device, true);
        rules.Link(seatPoint, point, ConnectionRules::SeatLinkColor);
    };
}

template <class Device, class Set>
ConnectionRules::Action SeatPart(ConnectionRules& rules, ItemType kind, Set set) {
    return [&rules, kind, set](Connection& a, Connection& b) {
        Connection& point = Pick(a, b, kind);
        Connection& seatPoint = Other(a, b, point);
        Device* device = FindDevice<Device>(point);
        if (!device) return;
        set(*device, false);
        rules.Unlink(seatPoint, point);
    };
}

// Numbers run from 1 in panel order, buttons and switches together. An entry whose object is gone
// takes no number, while an object with neither component still uses one: button, gone, switch
// become 1 and 2.
void Renumber(const std::vector<Ref<GameObject>>& panel) {
    int32_t n = 1;
    for (const auto& entry : panel) {
        GameObject* o = entry.get();
        if (!o) continue;
        if (auto* b = o->GetComponent<PushButton>()) b->SetIndex(n);
        else if (auto* s = o->GetComponent<Switcher>()) s->SetIndex(n);
        ++n;
    }
}

// The result points at the seat's own Buttons list, so changes made through it reach the seat
// directly. The driver seat is tried first; null means neither seat was found.
std::vector<Ref<GameObject>>* PanelOf(Connection& seatPoint) {
    if (auto* d = FindDevice<DriverSeat>(seatPoint)) return &d->Buttons;
    if (auto* p = FindDevice<PassengerSeat>(seatPoint)) return &p->Buttons;
    return nullptr;
}

}  // namespace

ConnectionRules* ConnectionRules::Instance() { return InstanceSlot(); }
void ConnectionRules::SetInstance(ConnectionRules* rules) { InstanceSlot() = rules; }

ConnectionRules::ConnectionRules() { BuildTable(); }

ConnectionRules::~ConnectionRules() {
    // Only the current instance clears the slot, so destroying an older rules object after a new
    // one was set leaves the new one in place.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void ConnectionRules::Register(ItemType a, ItemType b, Action connect, Action disconnect) {
    const ItemTypePair key{a, b};
    // The first registration wins; a later one for the same ordered pair is logged and dropped.
    // Both maps then take the same key together, so a pair that gets a joining action here gets
    // its parting action too.
    if (ConnectActions.contains(key)) {
        Debug::LogError("connection rule registered twice: " + key.ToString());
        return;
    }
    ConnectActions.emplace(key, std::move(connect));
    DisconnectActions.emplace(key, std::move(disconnect));
}

void ConnectionRules::RegisterBothWays(ItemType a, ItemType b, const Action& connect, const Action& disconnect) {
    Register(a, b, connect, disconnect);
    // The reversed key gets a wrapper that swaps the points back, so the action sees them in the
    // order of a and b. For a rule on (sender, receiver), a call with the receiver first still
    // ends in connect(sender, receiver). The wrappers copy the actions, because a caller's local
    // ones are gone by the time they run.
    Register(
        b, a, [connect](Connection& x, Connection& y) { connect(y, x); },
        [disconnect](Connection& x, Connection& y) { disconnect(y, x); });
}

void ConnectionRules::RegisterSignalRules(std::span<const ItemType> senders, std::span<const ItemType> receivers,
                                          std::span<const ItemType> logic, const Action& connect,
                                          const Action& disconnect) {
    // Sender to mod: the mod point must receive.
    const Action senderModJoin = [this](Connection& s, Connection& m) {
        if (IncomingFull(m) || !m.IsSignalReceiver) return;
        WireAndLink(*this, s, m);
    };
    const Action senderModPart = [this](Connection& s, Connection& m) { Unwire(*this, s, m); };
    // Mod to receiver: the mod point must send. The limit checked is the mod point's own.
    const Action modReceiverJoin = [this](Connection& r, Connection& m) {
        if (IncomingFull(m) || !m.IsSignalSender) return;
        // The rule is registered as (receiver, mod), yet the signal flows from the mod, so the
        // points are turned round for wiring.
        WireAndLink(*this, m, r);
    };
    const Action modReceiverPart = [this](Connection& r, Connection& m) { Unwire(*this, m, r); };
    // Logic and mod, the first point sending.
    const Action logicModJoin = [this](Connection& a, Connection& b) {
        if (IncomingFull(b)) return;
        // One test for each registered order: mod then logic needs a mod that sends, logic then
        // mod needs a mod that receives. The order of the arguments thus sets the direction of the
        // signal.
        if (!IsMod(b) && !(IsMod(a) && a.IsSignalSender)) return;
        if (IsMod(b) && !b.IsSignalReceiver) return;
        WireAndLink(*this, a, b);
    };
    const Action modPart = [this](Connection& a, Connection& b) { UnwireMods(*this, a, b); };

    // Logic kinds stand on both sides: they receive from senders and send to receivers. The three
    // groups must not overlap, because a kind in two of them yields the same key twice and
    // Register drops the second rule.
    for (const ItemType s : senders) {
        for (const ItemType r : receivers) RegisterBothWays(s, r, connect, disconnect);
        for (const ItemType l : logic) RegisterBothWays(s, l, connect, disconnect);
        for (const ItemType m : Mods) RegisterBothWays(s, m, senderModJoin, senderModPart);
    }
    for (const ItemType r : receivers) {
        for (const ItemType l : logic) RegisterBothWays(l, r, connect, disconnect);
        for (const ItemType m : Mods) RegisterBothWays(r, m, modReceiverJoin, modReceiverPart);
    }
    for (const ItemType l : logic) {
        // The double loop visits (x, y) as well as (y, x), and (x, x) once, so plain Register
        // covers it; RegisterBothWays would repeat keys.
        for (const ItemType l2 : logic) Register(l, l2, connect, disconnect);
        for (const ItemType m : Mods) {
            Register(l, m, logicModJoin, modPart);
            Register(m, l, logicModJoin, modPart);
        }
    }
}

void ConnectionRules::BuildTable() {
    // Unlike RegisterBothWays, this stores the same action under both keys without swapping. The
    // points arrive in the caller's order, and the action has to tell them apart itself, with Pick
    // or EndsOf.
    auto both = [this](ItemType a, ItemType b, const Action& connect, const Action& disconnect) {
        Register(a, b, connect, disconnect);
        Register(b, a, connect, disconnect);
    };

    // Engine - bearing.
    both(
        ItemType::Engine, ItemType::Bearing,
        [this](Connection& a, Connection& b) {
            Debug::Log("connect engine and bearing");
            auto [bearingPoint, enginePoint, bearing, engine] = EndsOf<Bearing, GasEngine>(a, b, ItemType::Bearing);
            if (!bearing || !engine || !NeutralOrLog(*bearing)) return;
            engine->Bearings.emplace_back(bearing);
            bearingPoint.IsBearingAndConnectedToEngine = true;
            bearing->ShowRotationIcon(true);
            bearing->IsControlledByEngine = true;
            bearing->IsNeutral = false;
            // Only the drive changes here; unlike the seat and controller joins, this one leaves
            // the joint's target rotation as it is.
            SetDrives(JointOf(*bearing), GameConstants::EngineBearingDrive);
            Link(enginePoint, bearingPoint, EngineLinkColor);
        },
        [this](Connection& a, Connection& b) {
            auto [bearingPoint, enginePoint, bearing, engine] = EndsOf<Bearing, GasEngine>(a, b, ItemType::Bearing);
            if (!bearing || !engine) return;
            engine->RemoveBearing(*bearing);
            // The side's speed is zeroed as well, so that no speed set while the engine drove the
            // bearing stays on the block.
            if (Block* block = bearing->ParentBlock.get()) block->SetSpeed(bearing->Side, 0);
            bearingPoint.IsBearingAndConnectedToEngine = false;
            bearing->ShowRotationIcon(false);
            bearing->IsControlledByEngine = false;
            bearing->IsNeutral = true;
            SetDrives(JointOf(*bearing), GameConstants::FreeBearingDrive);
            Unlink(enginePoint, bearingPoint);
        });

    // Driver seat - engine.
    const auto seatDrivesEngine = [](GasEngine& engine, bool joined) {
        engine.IsDriverSeatConnected = joined;
        // Joining puts the engine at 0 and parting at MaxSpeed, so an engine released by its seat
        // is set to full speed, not stopped.
        engine.CurrentSpeed = joined ? 0 : engine.MaxSpeed();
    };
    both(ItemType::DriverSeat, ItemType::Engine, SeatJoin<GasEngine>(*this, ItemType::Engine, true, seatDrivesEngine),
         SeatPart<GasEngine>(*this, ItemType::Engine, seatDrivesEngine));

    // Driver seat - bearing.
    both(
        ItemType::DriverSeat, ItemType::Bearing,
        [this](Connection& a, Connection& b) {
            auto [bearingPoint, seatPoint, bearing, seat] = EndsOf<Bearing, DriverSeat>(a, b, ItemType::Bearing);
            // Refuses in silence, where engine and controller log it. The test comes before the
            // flags are set, so a refused bearing keeps its present driver.
            if (!bearing || !seat || !bearing->IsNeutral) return;
            SetDrivenBy(bearingPoint, *bearing, kSeatDriver, true);
            seat->Bearings.emplace_back(bearing);
            HoldAtRest(*bearing, GameConstants::SeatBearingDrive);
            Link(seatPoint, bearingPoint, SeatLinkColor);
        },
        [this](Connection& a, Connection& b) {
            auto [bearingPoint, seatPoint, bearing, seat] = EndsOf<Bearing, DriverSeat>(a, b, ItemType::Bearing);
            if (!bearing || !seat) return;
            SetDrivenBy(bearingPoint, *bearing, kSeatDriver, false);
            // A plain local for the lambda to capture, since not all compilers accept capturing a
            // structured binding.
            Bearing* const released = bearing;
            std::erase_if(seat->Bearings, [released](const Ref<Bearing>& x) { return x.get() == released; });
            SetDrives(JointOf(*bearing), GameConstants::FreeBearingDrive);
            Unlink(seatPoint, bearingPoint);
        });

    // Driver seat - jets.
    const auto seatDrivesJet = [](JetEngine& jet, bool joined) {
        jet.IsDriverSeatConnected = joined;
        // The jet's state is the reverse of the seat link: joining switches it off, parting
        // switches it on.
        jet.SetIsOn(!joined);
    };
    both(ItemType::DriverSeat, ItemType::Thruster, SeatJoin<JetEngine>(*this, ItemType::Thruster, true, seatDrivesJet),
         SeatPart<JetEngine>(*this, ItemType::Thruster, seatDrivesJet));

    // Driver seat - controller (no check of existing incoming links).
    const auto seatDrivesController = [](Controller& controller, bool joined) {
        controller.IsInputConnected = joined;
        // Off in both cases: a controller neither starts on being joined nor stays on when the
        // seat is parted from it.
        controller.SetIsOn(false);
    };
    both(ItemType::DriverSeat, ItemType::Controller,
         SeatJoin<Controller>(*this, ItemType::Controller, false, seatDrivesController),
         SeatPart<Controller>(*this, ItemType::Controller, seatDrivesController));

    both(ItemType::DriverSeat, ItemType::VK1_A_Jet,
         SeatJoin<JetEngine>(*this, ItemType::VK1_A_Jet, true, seatDrivesJet),
         SeatPart<JetEngine>(*this, ItemType::VK1_A_Jet, seatDrivesJet));

    // Seat panels. The seat is the point of the seat kind; the other is the switch or the button.
    auto panelJoin = [this](ItemType seatKind, bool isButton) {
        return Action([this, seatKind, isButton](Connection& a, Connection& b) {
            Connection& seatPoint = Pick(a, b, seatKind);
            Connection& inputPoint = Other(a, b, seatPoint);
            std::vector<Ref<GameObject>>* panel = PanelOf(seatPoint);
            if (!panel) return;
            if (isButton) {
                PushButton* button = FindDevice<PushButton>(inputPoint);
                // Only buttons are held to a panel size; a switch is added whatever the count. The
                // count covers both sorts, so switches use up room for buttons.
                if (!button || panel->size() > kMaxPanelEntriesForButton) return;
                panel->emplace_back(button->gameObject());
                // The index is the list size after the append, so numbers start at 1: the third
                // entry of a panel gets 3, whether it is a button or a switch.
                button->SetIndex(static_cast<int32_t>(panel->size()));
                Link(inputPoint, seatPoint, ButtonLinkColor);
            } else {
                Switcher* sw = FindDevice<Switcher>(inputPoint);
                if (!sw) return;
                panel->emplace_back(sw->gameObject());
                sw->SetIndex(static_cast<int32_t>(panel->size()));
                Link(inputPoint, seatPoint, SwitchLinkColor);
            }
        });
    };
    auto panelPart = [this](ItemType seatKind, bool isButton) {
        return Action([this, seatKind, isButton](Connection& a, Connection& b) {
            Connection& seatPoint = Pick(a, b, seatKind);
            Connection& inputPoint = Other(a, b, seatPoint);
            std::vector<Ref<GameObject>>* panel = PanelOf(seatPoint);
            if (!panel) return;
            // Held as a Behaviour so that one piece of code can reach the object of either sort.
            // The flag picks the lookup here and the cast back below, which keeps the two in
            // agreement.
            Behaviour* device = isButton ? static_cast<Behaviour*>(FindDevice<PushButton>(inputPoint))
                                         : static_cast<Behaviour*>(FindDevice<Switcher>(inputPoint));
            if (!device) return;
            const GameObject* object = device->gameObject();
            if (auto it = std::find_if(panel->begin(), panel->end(), [&](const Ref<GameObject>& o) { return o.get() == object; });
                it != panel->end())
                panel->erase(it);
            // The index -1 marks a device that is off the panel. Its entry is erased first, then
            // Renumber closes the gap: taking the second of three entries out leaves 1 as it is
            // and turns 3 into 2.
            if (isButton) static_cast<PushButton*>(device)->SetIndex(-1);
            else static_cast<Switcher*>(device)->SetIndex(-1);
            Renumber(*panel);
            Unlink(inputPoint, seatPoint);
        });
    };
    both(ItemType::Switch, ItemType::DriverSeat, panelJoin(ItemType::DriverSeat, false), panelPart(ItemType::DriverSeat, false));
    both(ItemType::PushButton, ItemType::DriverSeat, panelJoin(ItemType::DriverSeat, true), panelPart(ItemType::DriverSeat, true));

    // Controller - bearing.
    both(
        ItemType::Controller, ItemType::Bearing,
        [this](Connection& a, Connection& b) {
            auto [bearingPoint, controllerPoint, bearing, controller] =
                EndsOf<Bearing, Controller>(a, b, ItemType::Bearing);
            if (!bearing || !controller || !NeutralOrLog(*bearing)) return;
            // Tested before the flags are touched, so a full controller leaves the bearing neutral
            // and open to another driver.
            if (controller->BearingInfos.size() >= Controller::kMaxBearings) return;
            SetDrivenBy(bearingPoint, *bearing, kControllerDriver, true);
            controller->AddBearing(*bearing, bearingPoint.GUID.ToString());
            // The number is the list size after AddBearing, so a list of one gives 1; taken before
            // the call it would be one too low.
            bearing->SetIndex(static_cast<int32_t>(controller->BearingInfos.size()));
            HoldAtRest(*bearing, GameConstants::ControllerBearingDrive);
            Link(controllerPoint, bearingPoint, ControllerLinkColor);
        },
        [this](Connection& a, Connection& b) {
            auto [bearingPoint, controllerPoint, bearing, controller] =
                EndsOf<Bearing, Controller>(a, b, ItemType::Bearing);
            if (!bearing || !controller) return;
            SetDrivenBy(bearingPoint, *bearing, kControllerDriver, false);
            controller->RemoveBearing(*bearing);
            bearing->SetIndex(-1);
            // Numbers the remaining bearings from 1 in list order, skipping entries whose bearing
            // is gone without using up a number. Of 1, 2 and 3, removing 2 leaves 1 and turns 3
            // into 2.
            int32_t n = 1;
            for (const BearingInfo& info : controller->BearingInfos)
                if (Bearing* other = info.Bearing.get()) other->SetIndex(n++);
            SetDrives(JointOf(*bearing), GameConstants::FreeBearingDrive);
            Unlink(controllerPoint, bearingPoint);
        });

    both(ItemType::Switch, ItemType::PassengerSeat, panelJoin(ItemType::PassengerSeat, false), panelPart(ItemType::PassengerSeat, false));
    both(ItemType::PushButton, ItemType::PassengerSeat, panelJoin(ItemType::PassengerSeat, true), panelPart(ItemType::PassengerSeat, true));

    // Camera - TV.
    both(
        ItemType::Camera, ItemType::TV,
        [this](Connection& a, Connection& b) {
            auto [tvPoint, cameraPoint, tv, camera] = EndsOf<TV, SecurityCamera>(a, b, ItemType::TV);
            if (IncomingFull(tvPoint) || !tv || !camera) return;
            // From here on the camera draws into the TV's own texture; parting takes that target
            // away again.
            if (::Camera* c = camera->Camera.get()) c->targetTexture = tv->RenderTexture;
            tv->Connect();
            Link(cameraPoint, tvPoint, a.Color);
        },
        [this](Connection& a, Connection& b) {
            auto [tvPoint, cameraPoint, tv, camera] = EndsOf<TV, SecurityCamera>(a, b, ItemType::TV);
            // Each end is reset only if it is found, and Unlink runs regardless, so the link goes
            // even when a device is missing.
            if (tv) tv->Disconnect();
            if (camera)
                if (::Camera* c = camera->Camera.get()) c->targetTexture = nullptr;
            Unlink(cameraPoint, tvPoint);
        });

    // Mod items with each other: whichever point sends.
    const Action modJoin = [this](Connection& a, Connection& b) {
        // The direction from a to b is tried first and settles the matter: when both points can
        // send and receive and b is full, the reverse is not tried.
        if (b.IsSignalReceiver && a.IsSignalSender) {
            if (!IncomingFull(b)) WireAndLink(*this, a, b);
        } else if (b.IsSignalSender && a.IsSignalReceiver) {
            if (!IncomingFull(a)) WireAndLink(*this, b, a);
        }
    };
    const Action modPart = [this](Connection& a, Connection& b) { UnwireMods(*this, a, b); };
    // Registered one by one because the helper above would meet the same key twice for a kind
    // paired with itself.
    Register(ItemType::SimpleModBlock, ItemType::SimpleModBlock, modJoin, modPart);
    Register(ItemType::WheelModBlock, ItemType::WheelModBlock, modJoin, modPart);
    Register(ItemType::SimpleModBlock, ItemType::WheelModBlock, modJoin, modPart);
    Register(ItemType::WheelModBlock, ItemType::SimpleModBlock, modJoin, modPart);

    // On/off signals; the action sees (sending point, receiving point).
    const Action signalJoin = [this](Connection& a, Connection& b) {
        if (IncomingFull(b)) return;
        if (!WireAndLink(*this, a, b)) return;
        // A push button also keeps a direct reference to the mortar it is wired to, set only once
        // the wiring took; signalPart clears it.
        if (a.Type == ItemType::PushButton && b.Type == ItemType::Mortar)
            if (PushButton* button = FindDevice<PushButton>(a)) button->Mortar = FindDevice<Mortar>(b);
    };
    const Action signalPart = [this](Connection& a, Connection& b) {
        // Logic pairs are registered in both orders with this same action, so the wire may run
        // either way. The sender's list tells which, and a to b is tried first.
        if (HoldsSignal(a, b)) Unwire(*this, a, b);
        else if (HoldsSignal(b, a)) Unwire(*this, b, a);
        else Debug::LogWarning("I don't know how to disconnect it");
        if (a.Type == ItemType::PushButton && b.Type == ItemType::Mortar)
            if (PushButton* button = FindDevice<PushButton>(a)) button->Mortar = nullptr;
    };
    RegisterSignalRules(Senders, Receivers, Logics, signalJoin, signalPart);
}

bool ConnectionRules::CanConnect(Connection& a, Connection& b) const {
    // For two ordinary kinds the table alone answers, and it says only that an action exists.
    // Limits, neutrality and room on a panel are tested inside the action, so Connect can still
    // refuse after a true here.
    if (!IsMod(a) && !IsMod(b)) return ConnectActions.contains(ItemTypePair{a.Type, b.Type});
    if (!IsMod(a)) {
        // With a mod in the pair its script decides and the table is not consulted. The script
        // gets the other side's name, the index of the mod's own point, the other point's index,
        // and a flag that is true when the mod is the second point.
        auto* holder = FindDevice<IModConnectionScript>(b);
        return holder && holder->CanConnect(ItemTypeName(a.Type), b.Index, a.Index, true);
    }
    auto* holder = FindDevice<IModConnectionScript>(a);
    if (!holder) return false;
    std::string other;
    // Between two mods only the first one's script is asked. The second is named by its UUID
    // instead of its kind, or by an empty string when no SimpleModBlock is found.
    if (IsMod(b)) {
        const SimpleModBlock* mod = FindDevice<SimpleModBlock>(b);
        other = mod ? mod->UUID : std::string();
    } else {
        other = std::string(ItemTypeName(b.Type));
    }
    return holder->CanConnect(other, a.Index, b.Index, false);
}

void ConnectionRules::Connect(Connection& a, Connection& b) {
    // CanConnect is not asked here, and a pair without an action is ignored in silence. A caller
    // that needs the outcome looks at the points afterwards, as ConnectTool does with
    // OtherContains.
    if (auto it = ConnectActions.find(ItemTypePair{a.Type, b.Type}); it != ConnectActions.end()) it->second(a, b);
}

void ConnectionRules::Disconnect(Connection& a, Connection& b) {
    if (auto it = DisconnectActions.find(ItemTypePair{a.Type, b.Type}); it != DisconnectActions.end()) it->second(a, b);
}

// Goes straight to Connect: neither CanConnect nor an event dispatch is involved, so a caller that
// wants either has to add it.
void ConnectionRules::ConnectByGuid(std::string_view a, std::string_view b) {
    ConnectionsManager* registry = ConnectionsManager::Instance();
    Connection* ca = registry ? registry->GetConnection(a) : nullptr;
    Connection* cb = registry ? registry->GetConnection(b) : nullptr;
    if (ca && cb) Connect(*ca, *cb);
    else Debug::Log("one of connections is null");
}

void ConnectionRules::DisconnectByGuid(std::string_view a, std::string_view b) {
    ConnectionsManager* registry = ConnectionsManager::Instance();
    Connection* ca = registry ? registry->GetConnection(a) : nullptr;
    Connection* cb = registry ? registry->GetConnection(b) : nullptr;
    // Points that are not found are passed over without the log line that ConnectByGuid writes.
    if (ca && cb) Disconnect(*ca, *cb);
}

// Makes the line object and enters the link in four lists: outgoing at the source and incoming at
// the target, both with the line, and OtherConnections on each side, which keeps no direction.
LineRenderer* ConnectionRules::Link(Connection& from, Connection& to, const Color& color) {
    GameObject* lineObject = nullptr;
    if (GameObject* templ = LineTemplate.get()) lineObject = Instantiate(templ);
    // A missing template is replaced by a bare object, and a missing renderer is added below, so
    // linking does not depend on a template being set up.
    if (!lineObject) lineObject = GameObject::Create("ConnectionLine");
    LineRenderer* line = lineObject->GetComponent<LineRenderer>();
    if (!line) line = lineObject->AddComponent<LineRenderer>();
    if (auto m = line->material()) m->SetColor(color);
    if (auto* init = lineObject->GetComponent<LineRendererInit>()) {
        init->Color = color;
        init->Inited = true;
    }
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, from.transform()->position());
    line->SetPosition(1, to.transform()->position());

    // Both entries refer to the same line, which lets Unlink reach it through the target's entry
    // alone.
    from.OutgoingConnections.push_back({&to, line});
    to.IncomingConnections.push_back({&from, line});
    from.OtherConnections.emplace_back(&to);
    to.OtherConnections.emplace_back(&from);
    return line;
}

// The points must come in the order given to Link. A swapped call would match no outgoing or
// incoming entry and leave the line standing, yet still take both points out of each other's
// OtherConnections.
void ConnectionRules::Unlink(Connection& from, Connection& to) {
    Debug::Log("outgoing count: " + std::to_string(from.OutgoingConnections.size()));
    auto& out = from.OutgoingConnections;
    if (auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.Connection.get() == &to; });
        it != out.end())
        out.erase(it);
    Debug::Log("outgoing count after remove: " + std::to_string(from.OutgoingConnections.size()));
    auto& in = to.IncomingConnections;
    if (auto it = std::find_if(in.begin(), in.end(), [&](const auto& e) { return e.Connection.get() == &from; });
        it != in.end()) {
        // Read before the erase, which invalidates the iterator. The whole line object is
        // destroyed, not just its renderer, since Link makes one object per link.
        LineRenderer* line = it->LineRenderer.get();
        in.erase(it);
        if (line) Destroy(line->gameObject());
    }
    // Takes out a single entry, matching the one Link adds on each side, and does nothing when
    // there is none.
    auto removeFirst = [](std::vector<Ref<Connection>>& list, const Connection& c) {
        if (auto it = std::find_if(list.begin(), list.end(), [&](const Ref<Connection>& x) { return x.get() == &c; });
            it != list.end())
            list.erase(it);
    };
    removeFirst(from.OtherConnections, to);
    removeFirst(to.OtherConnections, from);
}

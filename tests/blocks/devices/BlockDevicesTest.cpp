/*
 * Instantiates item templates and checks that each device kind arrives with one working device
 * wired to its own instance. The fixture registers the device hooks and the templates and creates
 * a Root; Place puts an instance under it, and the table in KindRows holds a check per kind that
 * inspects the wiring and often sends a signal through it. The table is also compared with the
 * registered rows and the save records. The remaining tests cover repeated registration, separate
 * state, Init before waking, a camera filming into a TV, a signal chain run by the ticker, and a
 * switch's change of look.
 */
#include "../SignalScene.h"

#include <functional>
#include <set>

#include "app/services/AppPrefs.h"
#include "blocks/BlockDevices.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/engines/JetEngineInit.h"
#include "blocks/engines/SideShieldsScroll.h"
#include "blocks/logic/Ticker.h"
#include "blocks/guns/Cannon.h"
#include "blocks/guns/PotatoGun.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/lights/Lamps.h"
#include "blocks/lights/LightBeam.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SpeechSynthesizer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "blocks/tv/Pixel.h"
#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/templates/ItemTemplateTable.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "saves/DeviceRecordRegistry.h"

namespace {

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Whether a component belongs to the instance (and not, say, to the prototype it was copied from).
bool Inside(const Component* c, const GameObject& item) {
    // A null component counts as outside, so the checks below use this for a missing part and for
    // a foreign one alike.
    if (c == nullptr) return false;
    // The item object itself is compared separately, so that parts sitting on it and parts on its
    // descendants both pass.
    return c->gameObject() == &item || c->transform()->IsChildOf(item.transform());
}

template <class T>
size_t Count(GameObject& item) {
    // The true argument takes in inactive objects too; parts such as flames and muzzle effects
    // start switched off, and a level restore builds whole items inactive.
    return item.GetComponentsInChildren<T>(true).size();
}

// The one device of type T in the instance.
template <class T>
T* Device(GameObject& item) {
    // Null stands for none and also for two or more, so a device attached twice fails a check just
    // as a missing one does.
    return Count<T>(item) == 1 ? item.GetComponentInChildren<T>(true) : nullptr;
}

// One tag for all the signals sent by hand. Repeated signals therefore count as the same input,
// which the mortar's edge check and the gates' count of one input depend on.
const Guid kSomeSender = Guid::NewGuid();

class BlockDevicesTest : public SignalScene {
protected:
    void SetUp() override {
        SignalScene::SetUp();
        // The hooks go in before the templates are registered, so that templates built from here
        // on get their devices. The Root comes last because Place parents its instances to it.
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        root_ = GameObject::Create("Root")->AddComponent<Root>();
    }
    void TearDown() override {
        // The hooks outlive an engine reset, so they are taken out here; otherwise they would
        // still be in place for whichever test runs next. This mirrors SetUp, with the base
        // fixture torn down last.
        BlockDevices::UnregisterAll();
        SignalScene::TearDown();
    }

    // An instance of the kind's template on the Root at cell `at`, awake.
    GameObject* Place(ItemType type, Point at = {}) {
        // The Root is active, so the instance wakes during this call, before it gets its position
        // and its root. A template that cannot be instantiated gives null, which callers have to
        // check before using the result.
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root_->transform());
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        if (auto* item = go->GetComponent<MultiBlock>()) item->SetRoot(root_);
        return go;
    }

    static Connection* PointOf(GameObject& go) {
        auto* item = go.GetComponent<MultiBlock>();
        // Gives null for an object without a MultiBlock or with no connection set. The tests that
        // dereference the result directly call it only for kinds they expect to have a point.
        return item ? item->Connection.get() : nullptr;
    }

    Root* root_ = nullptr;
};

AssertionResult CheckGate(GameObject& go, LogicType type) {
    // The checks run from structure to behaviour: a single gate, its type, its parts, then a live
    // signal. The order matters, since the signal goes through a receiver that is known to be set
    // only after the wiring check.
    Logic* gate = Device<Logic>(go);
    if (!gate) return AssertionFailure() << "no single Logic";
    if (gate->Type != type) return AssertionFailure() << "wrong gate type " << int(gate->Type);
    if (!Inside(gate->SignalSender.get(), go) || !Inside(gate->SignalReceiverInput.get(), go))
        return AssertionFailure() << "signal sides not the instance's";
    if (!Inside(gate->MeshRenderer.get(), go)) return AssertionFailure() << "no body renderer";
    // Init must have bound the instance's receiver to the instance's gate.
    gate->SignalReceiverInput->InvokeSignalReceived(true, kSomeSender);
    // A receiver still bound to the prototype's gate would leave this one without an input, and
    // the count would be 0 even though the pointers look right.
    if (gate->currentInputs().size() != 1) return AssertionFailure() << "receiver not bound to this gate";
    return AssertionSuccess();
}

AssertionResult CheckJet(GameObject& go) {
    // Serves both jet kinds, which differ in look but carry the same device.
    JetEngine* jet = Device<JetEngine>(go);
    if (!jet) return AssertionFailure() << "no single JetEngine";
    if (!Inside(jet->ForceDir.get(), go) || !jet->FlameEffect || !Inside(jet->MeshRenderer.get(), go))
        return AssertionFailure() << "look or thrust parts missing";
    if (jet->MultiBlock.get() != go.GetComponent<MultiBlock>()) return AssertionFailure() << "not its own item";
    // The flame must be dark before the signal is sent; otherwise finding it lit at the end would
    // not show that the signal did it.
    if (jet->FlameEffect->activeSelf()) return AssertionFailure() << "flame shown while off";
    // JetEngineInit is looked up on the item object itself, not among its children, so it has to
    // be attached there.
    const JetEngineInit* init = go.GetComponent<JetEngineInit>();
    if (!init || !Inside(init->FlameRenderer.get(), go) || !init->FlameMaterialDefault)
        return AssertionFailure() << "no flame material to start from";
    if (!Inside(jet->SignalReceiver.get(), go)) return AssertionFailure() << "receiver missing";
    jet->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
    if (!jet->IsOn() || !jet->FlameEffect->activeSelf())
        return AssertionFailure() << "a signal must light the flame (MaxForce " << jet->MaxForce() << ")";
    return AssertionSuccess();
}

// Ties an item kind to its check. The check gets a freshly placed, awake instance and is free to
// change its state; why is shown in the trace when a check fails.
struct KindRow {
    ItemType type;
    std::function<AssertionResult(GameObject&)> check;
    const char* why;
};

const std::vector<KindRow>& KindRows() {
    // Built on the first call and kept, so the tests that use the table share the same rows. The
    // lambdas capture nothing from outside and depend only on the instance handed to them.
    static const std::vector<KindRow> rows = {
        {ItemType::Switch,
         [](GameObject& go) -> AssertionResult {
             Switcher* sw = Device<Switcher>(go);
             // Device also finds components on children, so the place on the item object needs its
             // own comparison.
             if (!sw || sw->gameObject() != &go) return AssertionFailure() << "no Switcher on the item object";
             if (!Inside(sw->SignalSender.get(), go) || !Inside(sw->Knob.get(), go) ||
                 !Inside(sw->IndexText.get(), go) || sw->Renderers.size() != 1 || !Inside(sw->Renderers[0].get(), go))
                 return AssertionFailure() << "parts not wired";
             // Two different materials are required: with one shared look, the emission comparison
             // below would pass without the switch having changed anything.
             if (!sw->OnMaterial || !sw->OffMaterial || sw->OnMaterial == sw->OffMaterial)
                 return AssertionFailure() << "needs two looks";
             sw->SetIsOn(true);
             if (!sw->SignalSender->IsOn()) return AssertionFailure() << "the value was not sent";
             // The renderer keeps its own copy of the on look (it carries the painted colour over).
             if (sw->Renderers[0]->sharedMaterial()->GetColor("_EmissionColor") !=
                 sw->OnMaterial->GetColor("_EmissionColor"))
                 return AssertionFailure() << "look not applied";
             return AssertionSuccess();
         },
         "the panel renumbering finds the Switcher on the item object"},
        {ItemType::PushButton,
         [](GameObject& go) -> AssertionResult {
             PushButton* b = Device<PushButton>(go);
             if (!b || b->gameObject() != &go) return AssertionFailure() << "no PushButton on the item object";
             if (!Inside(b->SignalSender.get(), go) || !Inside(b->Knob.get(), go) || !Inside(b->IndexText.get(), go) ||
                 b->Renderers.size() != 1)
                 return AssertionFailure() << "parts not wired";
             b->SetIsOn(true);
             if (!b->SignalSender->IsOn()) return AssertionFailure() << "the value was not sent";
             // Both halves are needed. If the on and off positions were equal, a knob that never
             // moved would still be at KnobOnPos.
             if (b->Knob->localPosition() != b->KnobOnPos || b->KnobOnPos == b->KnobOffPos)
                 return AssertionFailure() << "the knob does not move";
             return AssertionSuccess();
         },
         "held button sends and sinks its knob"},
        {ItemType::LogicAnd, [](GameObject& go) { return CheckGate(go, LogicType::And); }, "AND"},
        {ItemType::LogicOr, [](GameObject& go) { return CheckGate(go, LogicType::Or); }, "OR"},
        {ItemType::LogicXor, [](GameObject& go) { return CheckGate(go, LogicType::Xor); }, "XOR"},
        {ItemType::LogicNand, [](GameObject& go) { return CheckGate(go, LogicType::Nand); }, "NAND"},
        {ItemType::LogicNor, [](GameObject& go) { return CheckGate(go, LogicType::Nor); }, "NOR"},
        {ItemType::LogicNxor, [](GameObject& go) { return CheckGate(go, LogicType::Nxor); }, "NXOR"},
        {ItemType::Timer,
         [](GameObject& go) -> AssertionResult {
             Timer* t = Device<Timer>(go);
             if (!t || !Inside(t->SignalSender.get(), go) || !Inside(t->SignalReceiverInput.get(), go))
                 return AssertionFailure() << "timer not wired";
             // The timer is asked for its raw input and not its output, because the output follows
             // only after ticks, and none run in this check.
             t->SignalReceiverInput->InvokeSignalReceived(true, kSomeSender);
             if (!t->input()) return AssertionFailure() << "receiver not bound to this timer";
             return AssertionSuccess();
         },
         "the timer keeps its last input"},
        {ItemType::DriverSeat,
         [](GameObject& go) -> AssertionResult {
             DriverSeat* s = Device<DriverSeat>(go);
             if (!s || !Inside(s->Connection.get(), go) || !Inside(s->FirstPersonCamera.get(), go))
                 return AssertionFailure() << "driver seat not wired";
             // Gathers the hand and foot targets so that one missing or foreign transform fails
             // the seat, whichever limb it belongs to.
             for (const Transform* target : {s->LeftHandTarget.get(), s->RightHandTarget.get(),
                                             s->LeftFootTarget.get(), s->RightFootTarget.get()})
                 if (!Inside(target, go)) return AssertionFailure() << "a hand or foot target is missing";
             return AssertionSuccess();
         },
         "driver seat with its point, view and grips"},
        {ItemType::PassengerSeat,
         [](GameObject& go) -> AssertionResult {
             PassengerSeat* s = Device<PassengerSeat>(go);
             if (!s || !Inside(s->Connection.get(), go) || !Inside(s->FirstPersonCamera.get(), go))
                 return AssertionFailure() << "passenger seat not wired";
             return AssertionSuccess();
         },
         "passenger seat with its point and view"},
        {ItemType::Engine,
         [](GameObject& go) -> AssertionResult {
             GasEngine* e = Device<GasEngine>(go);
             if (!e || !Inside(e->SignalReceiver.get(), go)) return AssertionFailure() << "engine not wired";
             // The stop comes first: an engine with no input runs, so removing the input proves
             // something only once the engine has been switched off. The same sender is used for
             // both calls, which makes the removal match the input just given.
             e->SignalReceiver->InvokeSignalReceived(false, kSomeSender);
             if (e->IsOn()) return AssertionFailure() << "a false signal must stop it";
             e->SignalReceiver->InvokeInputRemoved(kSomeSender);
             if (!e->IsOn()) return AssertionFailure() << "losing its input runs it again";
             return AssertionSuccess();
         },
         "engine switched by signals, on again without input"},
        {ItemType::Thruster, CheckJet, "jet look"},
        {ItemType::VK1_A_Jet, CheckJet, "second jet look, same device"},
        {ItemType::Controller,
         [](GameObject& go) -> AssertionResult {
             Controller* c = Device<Controller>(go);
             if (!c) return AssertionFailure() << "no single Controller";
             // Finding the device is not enough here; the child's name is checked as well, along
             // with the name of the connection object beside it.
             if (c->gameObject()->name() != "Controller") return AssertionFailure() << "not on its own child";
             // The save rows find the point as the device's sibling.
             Transform* point = c->transform()->parent()->Find("ControllerConnection");
             // Compares the component found by name with the one the controller holds, so a
             // receiver elsewhere in the instance does not pass.
             if (!point || point->GetComponent<MultiSignalReceiver>() != c->SignalReceiver.get())
                 return AssertionFailure() << "receiver is not the sibling point's";
             c->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (!c->IsOn()) return AssertionFailure() << "receiver not bound";
             return AssertionSuccess();
         },
         "controller on its child, point beside it"},
        {ItemType::Pixel,
         [](GameObject& go) -> AssertionResult {
             Pixel* p = Device<Pixel>(go);
             if (!p || !Inside(p->SignalReceiver.get(), go) || !Inside(p->MeshRenderer.get(), go))
                 return AssertionFailure() << "pixel not wired";
             p->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             // Compares the colour the renderer actually uses, so a pixel that changed its flag
             // but not its material fails.
             if (!p->IsOn() || p->MeshRenderer->sharedMaterial()->color() != p->OnColor)
                 return AssertionFailure() << "a signal must light the cell";
             return AssertionSuccess();
         },
         "pixel shows its on colour"},
        {ItemType::TV,
         [](GameObject& go) -> AssertionResult {
             TV* tv = Device<TV>(go);
             if (!tv || !Inside(tv->Screen.get(), go)) return AssertionFailure() << "TV not wired";
             // The buffer is created by Init, so its presence shows that Init ran on this instance
             // and not merely on the prototype.
             if (!tv->RenderTexture) return AssertionFailure() << "Init did not run on the instance";
             return AssertionSuccess();
         },
         "TV has its own buffer"},
        {ItemType::Camera,
         [](GameObject& go) -> AssertionResult {
             SecurityCamera* s = Device<SecurityCamera>(go);
             if (!s || !Inside(s->Camera.get(), go)) return AssertionFailure() << "no filming camera";
             // A placed camera has no target until it is connected to a TV; the linking test
             // further down covers the connected state.
             if (s->Camera->targetTexture) return AssertionFailure() << "films into nothing until linked";
             return AssertionSuccess();
         },
         "security camera films through its lens"},
        {ItemType::Mortar,
         [](GameObject& go) -> AssertionResult {
             Mortar* m = Device<Mortar>(go);
             if (!m || !Inside(m->SignalReceiver.get(), go)) return AssertionFailure() << "mortar not wired";
             int shots = 0;
             // The listener writes to a local counter by reference, so the subscription is a local
             // too and ends with this check.
             Subscription shotSub = EventBus::AddListener("MortarShootSend", [&shots](const EventArgs&) { ++shots; });
             m->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             // The second true comes with no false between, so it is no new edge and the count
             // must stay at 1.
             m->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (shots != 1) return AssertionFailure() << "a rising edge fires once, got " << shots;
             return AssertionSuccess();
         },
         "mortar fires on a rising edge"},
        {ItemType::Sensor,
         [](GameObject& go) -> AssertionResult {
             Sensor* s = Device<Sensor>(go);
             if (!s || !Inside(s->SignalSender.get(), go) || !Inside(s->Lamp.get(), go) || !Inside(s->Ray.get(), go))
                 return AssertionFailure() << "sensor not wired";
             if (s->MultiBlock.get() != go.GetComponent<MultiBlock>()) return AssertionFailure() << "not its own item";
             if (!s->LampOn || !s->LampOff || s->LampOn == s->LampOff) return AssertionFailure() << "needs two lamp looks";
             s->SetIsOn(true);
             // The lamp takes the LampOn material itself, so the pointers are compared; the switch
             // above makes a copy and can be compared only by colour.
             if (!s->SignalSender->IsOn() || s->Lamp->sharedMaterial() != s->LampOn)
                 return AssertionFailure() << "on must light the lamp and send";
             return AssertionSuccess();
         },
         "sensor lamp and output"},
        {ItemType::Suspension,
         [](GameObject& go) -> AssertionResult {
             Suspension* s = Device<Suspension>(go);
             if (!s || !Inside(s->MiddleSpring.get(), go) || !Inside(s->SpringStart.get(), go))
                 return AssertionFailure() << "suspension not wired";
             // The second part is a separate item, so the suspension holds the path of its
             // template and not a pointer to an instance.
             if (s->SecondBaseTemplate != ItemTemplates::PathOf(ItemType::SuspensionSecondBase))
                 return AssertionFailure() << "second base template " << s->SecondBaseTemplate;
             // Placing the item must not build the joint: until Initialize there is no joint, and
             // the stiffness reads as 0.
             if (s->ConfigurableJoint || s->Stiffness() != 0.0f) return AssertionFailure() << "a joint before Initialize";
             return AssertionSuccess();
         },
         "suspension knows its second part's template"},
        {ItemType::SuspensionSecondBase,
         [](GameObject& go) -> AssertionResult {
             SuspensionSecondBase* b = Device<SuspensionSecondBase>(go);
             if (!b || !Inside(b->SpringEnd.get(), go)) return AssertionFailure() << "second base not wired";
             return AssertionSuccess();
         },
         "second base carries the spring's end"},
        {ItemType::HoverEngine,
         [](GameObject& go) -> AssertionResult {
             HoverEngine* h = Device<HoverEngine>(go);
             if (!h || !Inside(h->SignalReceiver.get(), go) || !Inside(h->ForcePoint.get(), go) ||
                 !h->BladeIdle || !Inside(h->BladeIdle->transform(), go) || !h->BladeRotate ||
                 !Inside(h->BladeRotate->transform(), go))
                 return AssertionFailure() << "hover engine not wired";
             // The size is checked before the loop and before SideShieldsScroll[0] is read further
             // down.
             if (h->SideShieldsScroll.size() != 2) return AssertionFailure() << "two side panels";
             for (const auto& panel : h->SideShieldsScroll)
                 if (!panel || !Inside(panel->Renderer.get(), go) || panel->Renderer->sharedMaterials().size() < 2)
                     return AssertionFailure() << "panel without its scrolling material";
             // One signal has to reach the engine's own state, the turning blade and the scrolling
             // panels, so one sign of each is examined.
             h->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (!h->IsOn() || !h->BladeRotate->activeSelf() || !h->SideShieldsScroll[0]->IsOn)
                 return AssertionFailure() << "a signal must start it";
             return AssertionSuccess();
         },
         "hover engine started by a signal"},
        {ItemType::SimpleModBlock,
         [](GameObject& go) -> AssertionResult {
             return Device<SimpleModBlock>(go) ? AssertionSuccess() : AssertionFailure() << "no SimpleModBlock";
         },
         "mod block names its description"},
        {ItemType::WheelModBlock,
         [](GameObject& go) -> AssertionResult {
             // The same device type as the row above; only the item kind differs.
             return Device<SimpleModBlock>(go) ? AssertionSuccess() : AssertionFailure() << "no SimpleModBlock";
         },
         "wheel mod block is a mod block too"},
        {ItemType::Cannon,
         [](GameObject& go) -> AssertionResult {
             Cannon* c = Device<Cannon>(go);
             // The muzzle effect has to exist but be hidden, as no shot has been fired yet.
             if (!c || !Inside(c->SignalReceiver.get(), go) || !Inside(c->Muzzle.get(), go) ||
                 !Inside(c->AudioSource.get(), go) || !c->MuzzleEffect || c->MuzzleEffect->activeSelf())
                 return AssertionFailure() << "cannon not wired";
             return AssertionSuccess();
         },
         "cannon shoots along its muzzle"},
        {ItemType::FlashLights,
         [](GameObject& go) -> AssertionResult {
             FlashLights* f = Device<FlashLights>(go);
             if (!f || !Inside(f->MeshRenderer.get(), go) || f->Lights.size() != 2) return AssertionFailure() << "lamp not wired";
             for (const auto& l : f->Lights)
                 if (!Inside(l.get() ? l->GetComponent<Light>() : nullptr, go) || !l->GetComponent<LightBeam>())
                     return AssertionFailure() << "a light without its beam";
             f->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (!f->Lights[0]->activeSelf()) return AssertionFailure() << "a signal must light it";
             return AssertionSuccess();
         },
         "flash lights shine on a signal"},
        {ItemType::StrobeLights,
         [](GameObject& go) -> AssertionResult {
             // This kind carries seven devices of one type, so Device would give null; the whole
             // list is fetched instead.
             auto strobes = go.GetComponentsInChildren<StrobeLight>(true);
             if (strobes.size() != 7) return AssertionFailure() << "seven strobes, got " << strobes.size();
             for (StrobeLight* s : strobes)
                 if (!Inside(s->SignalReceiver.get(), go) || !Inside(s->MeshRenderer.get(), go))
                     return AssertionFailure() << "a strobe not wired";
             // Signals one strobe and looks at a neighbour as well: with a shared input,
             // strobes[1] would light too.
             strobes[2]->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (!strobes[2]->IsOn() || strobes[1]->IsOn()) return AssertionFailure() << "each strobe has its own input";
             return AssertionSuccess();
         },
         "each strobe element has its own input"},
        {ItemType::Sign,
         [](GameObject& go) -> AssertionResult {
             Sign* s = Device<Sign>(go);
             if (!s || !Inside(s->TextUI.get(), go) || !Inside(s->BackgroundRenderer.get(), go))
                 return AssertionFailure() << "sign not wired";
             return AssertionSuccess();
         },
         "sign shows its text on its board"},
        {ItemType::SpeechBlock,
         [](GameObject& go) -> AssertionResult {
             SpeechBlock* b = Device<SpeechBlock>(go);
             // The order of the conditions matters: Speech is known to be set before its Output is
             // read. The audio source must be the instance's own, or two blocks would speak
             // through one source.
             if (!b || !Inside(b->Speech.get(), go) || !Inside(b->SignalReceiver.get(), go) ||
                 !Inside(b->Speech->Output.get(), go))
                 return AssertionFailure() << "speech block not wired";
             return AssertionSuccess();
         },
         "speech block speaks through its own synthesizer"},
        {ItemType::Beacon,
         [](GameObject& go) -> AssertionResult {
             Beacon* b = Device<Beacon>(go);
             if (!b || !Inside(b->Rotor.get(), go) || b->Lights.size() != 2) return AssertionFailure() << "beacon not wired";
             b->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             // The Light component's enabled flag is read here, whereas the flash lights and the
             // head lamp are judged by whether the light's object is active.
             if (!b->Lights[0]->GetComponent<Light>()->enabled()) return AssertionFailure() << "a signal must light it";
             return AssertionSuccess();
         },
         "beacon turns its lights"},
        {ItemType::HeadLamp,
         [](GameObject& go) -> AssertionResult {
             HeadLamp* h = Device<HeadLamp>(go);
             // The conditional turns a missing light into a null transform, which Inside rejects,
             // so the lines below can use Light without another test.
             if (!h || !Inside(h->Light.get() ? h->Light->transform() : nullptr, go)) return AssertionFailure() << "lamp not wired";
             h->SignalReceiver->InvokeSignalReceived(true, kSomeSender);
             if (!h->Light->activeSelf()) return AssertionFailure() << "a signal must light it";
             return AssertionSuccess();
         },
         "head lamp lights on a signal"},
        {ItemType::PotatoGun,
         [](GameObject& go) -> AssertionResult {
             PotatoGun* g = Device<PotatoGun>(go);
             if (!g || !Inside(g->SignalReceiver.get(), go) || !Inside(g->Muzzle.get(), go) || !g->MuzzleEffect)
                 return AssertionFailure() << "potato gun not wired";
             return AssertionSuccess();
         },
         "potato gun fires from its muzzle"},
        {ItemType::Shield,
         [](GameObject& go) -> AssertionResult {
             Shield* s = Device<Shield>(go);
             if (!s || !Inside(s->ShieldEffect.get(), go) || !s->ShieldEffect->Renderer || !s->ShieldEffect->Collider)
                 return AssertionFailure() << "shield not wired";
             // The bubble must be hidden on a new shield, since no signal has been sent to it.
             if (s->ShieldEffect->shown()) return AssertionFailure() << "a new shield is off";
             return AssertionSuccess();
         },
         "shield shows its own bubble"},
    };
    return rows;
}

// Any of the device types.
size_t DeviceCount(GameObject& go) {
    // The sum spans the device types in the table above, so a device of the wrong type shows up
    // too, not only a second one of the right type. Strobes count as one however many there are,
    // because a strobe block holds seven. A new device type has to be added here, or its kind
    // would count 0 and fail the test below.
    return Count<Switcher>(go) + Count<PushButton>(go) + Count<Logic>(go) + Count<Timer>(go) + Count<GasEngine>(go) +
           Count<JetEngine>(go) + Count<Controller>(go) + Count<Pixel>(go) + Count<TV>(go) +
           Count<SecurityCamera>(go) + Count<Mortar>(go) + Count<SimpleModBlock>(go) + Count<Sensor>(go) +
           Count<HoverEngine>(go) + Count<Suspension>(go) + Count<SuspensionSecondBase>(go) + Count<Cannon>(go) +
           Count<PotatoGun>(go) + Count<FlashLights>(go) + Count<HeadLamp>(go) + Count<Beacon>(go) +
           Count<Shield>(go) + Count<Sign>(go) + Count<SpeechBlock>(go) + (Count<StrobeLight>(go) > 0 ? 1 : 0) +
           Count<DriverSeat>(go) + Count<PassengerSeat>(go);
}

TEST_F(BlockDevicesTest, EveryDeviceKindGetsItsDeviceWiredToTheInstance) {
    for (const KindRow& row : KindRows()) {
        SCOPED_TRACE(std::string(ItemTypeName(row.type)) + ": " + row.why);
        // The instances share the default cell and stay in the scene for the rest of the loop.
        // That does not disturb the checks, as they look only inside the object they are given.
        GameObject* go = Place(row.type);
        // Ends the test before the null would be dereferenced below.
        ASSERT_NE(go, nullptr);
        // Complements the row's check, which looks for one device type and would not notice an
        // additional device of another.
        EXPECT_EQ(DeviceCount(*go), 1u) << "exactly one device";
        EXPECT_TRUE(row.check(*go));
    }
}

TEST_F(BlockDevicesTest, TheRowsCoverTheKindsTheSaveRecordsServe) {
    std::set<ItemType> rows;
    // Sets are compared, so the order of either table is free and a kind listed twice goes
    // unnoticed here.
    for (const BlockDevices::Row& row : BlockDevices::Rows()) rows.insert(row.type);
    std::set<ItemType> checked;
    for (const KindRow& row : KindRows()) checked.insert(row.type);
    EXPECT_EQ(rows, checked) << "every row has a case above, and every case a row";
    // Walks the kinds by number, from 0 up to kItemTypeCount, and skips those without a save
    // record. A record whose kind has no row would have no device to restore its state into.
    for (int i = 0; i < kItemTypeCount; ++i) {
        const auto type = ItemType(i);
        // The seats' devices belong to the player's layer.
        if (type == ItemType::DriverSeat || !DeviceRecordRegistry::Instance().Find(type)) continue;
        SCOPED_TRACE(std::string(ItemTypeName(type)));
        EXPECT_TRUE(rows.count(type)) << "a saved device with nothing to restore into";
    }
}

TEST_F(BlockDevicesTest, KindsWithoutARowCarryNoDevice) {
    std::set<ItemType> rows;
    for (const BlockDevices::Row& row : BlockDevices::Rows()) rows.insert(row.type);
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        // Decorations are passed over, as are kinds that have a row; the rest must come out of
        // their templates with no device of the types DeviceCount knows.
        if (desc.decoration || rows.count(desc.type)) continue;
        SCOPED_TRACE(std::string(ItemTypeName(desc.type)));
        GameObject* go = Place(desc.type);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(DeviceCount(*go), 0u);
    }
}

TEST_F(BlockDevicesTest, RegisteringAgainAndAfterAResetKeepsOneDevice) {
    BlockDevices::RegisterAll();  // after the templates: the next Load rebuilds with the same hooks
    // The first placement already follows two registrations, one in SetUp and one just above, so a
    // hook that stacked up would show as two gates.
    GameObject* before = Place(ItemType::LogicOr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(Count<Logic>(*before), 1u);

    Engine::Reset();  // drops the templates; the hooks stay
    // The reset removed the templates, so they are registered again; the hooks are then registered
    // twice more, and still only one device may be attached to each item.
    ItemTemplates::RegisterAll();
    BlockDevices::RegisterAll();
    BlockDevices::RegisterAll();
    // Place parents to root_, so it is given a Root created after the reset and not the pointer
    // from SetUp.
    root_ = GameObject::Create("Root")->AddComponent<Root>();
    for (ItemType type : {ItemType::LogicOr, ItemType::Switch, ItemType::Camera}) {
        SCOPED_TRACE(std::string(ItemTypeName(type)));
        GameObject* go = Place(type);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(DeviceCount(*go), 1u);
        // The camera component is counted as well: the security camera has one, and an added
        // second one would show here even if the device count stayed at 1. The gate and the switch
        // must have none.
        EXPECT_EQ(Count<Camera>(*go), type == ItemType::Camera ? 1u : 0u);
    }
}

TEST_F(BlockDevicesTest, InstancesDoNotShareTheirDevicesState) {
    GameObject* a = Place(ItemType::LogicAnd, {0, 0, 0});
    GameObject* b = Place(ItemType::LogicAnd, {2, 0, 0});
    ASSERT_TRUE(a && b);
    // The instances come from one template, so this would catch a copied receiver that still
    // pointed at the prototype's gate or at the other copy's. Only the first gate gets a signal.
    Logic* ga = Device<Logic>(*a);
    Logic* gb = Device<Logic>(*b);
    ga->SignalReceiverInput->InvokeSignalReceived(true, kSomeSender);
    EXPECT_EQ(ga->currentInputs().size(), 1u);
    EXPECT_TRUE(gb->currentInputs().empty()) << "each receiver feeds its own gate";
    // Points are told apart by GUID, so a copy must get its own and not keep the one of its
    // template.
    EXPECT_NE(PointOf(*a)->GUID.ToString(), PointOf(*b)->GUID.ToString());
}

// As a level restore does it: the item is built inactive and Init is called before it wakes.
TEST_F(BlockDevicesTest, InitBeforeWakingKeepsTheBindingAndTheBuffer) {
    GameObject* holder = GameObject::Create("Inactive", root_->transform());
    // Under an inactive parent the new items do not wake, which leaves the explicit Init calls
    // below as the first ones.
    holder->SetActive(false);
    GameObject* gateGo = Instantiate(ItemTemplates::PathOf(ItemType::LogicXor), holder->transform());
    GameObject* tvGo = Instantiate(ItemTemplates::PathOf(ItemType::TV), holder->transform());
    ASSERT_TRUE(gateGo && tvGo);
    Logic* gate = Device<Logic>(*gateGo);
    TV* tv = Device<TV>(*tvGo);
    ASSERT_TRUE(gate && tv);
    EXPECT_FALSE(gate->initialized()) << "a prototype must not hand over a finished Init";
    gate->Init();
    tv->Init();
    // Kept to compare after waking and after the repeated Init: a new buffer would leave a camera
    // linked earlier filming into the old one.
    const auto buffer = tv->RenderTexture;
    // Waking must neither drop what Init has bound nor bind the gate a second time.
    holder->SetActive(true);
    tv->Init();  // restores may call it again
    EXPECT_EQ(tv->RenderTexture, buffer) << "one picture buffer for the TV's whole life";
    gate->SignalReceiverInput->InvokeSignalReceived(true, kSomeSender);
    EXPECT_EQ(gate->currentInputs().size(), 1u);
}

TEST_F(BlockDevicesTest, ACameraLinkedToATvFilmsIntoItsBuffer) {
    GameObject* cam = Place(ItemType::Camera, {0, 0, 0});
    GameObject* tvGo = Place(ItemType::TV, {2, 0, 0});
    ASSERT_TRUE(cam && tvGo);
    // Connecting sets the camera's target at once, while switching the camera on waits for the
    // next engine step; the expectations below check the two moments separately.
    rules().Connect(*PointOf(*cam), *PointOf(*tvGo));
    TV* tv = Device<TV>(*tvGo);
    SecurityCamera* security = Device<SecurityCamera>(*cam);
    ASSERT_TRUE(tv && security && security->Camera);
    EXPECT_EQ(security->Camera->targetTexture, tv->RenderTexture);
    EXPECT_FALSE(security->Camera->enabled()) << "unlinked it stays off";
    Engine::Step(0.02f);
    EXPECT_TRUE(security->Camera->enabled()) << "linked it films before the frame is drawn";
    ASSERT_NE(tv->Screen->sharedMaterial(), nullptr);
    // Completes the path: the screen's main texture is the same buffer the camera films into.
    EXPECT_EQ(tv->Screen->sharedMaterial()->GetTexture("_MainTex"), tv->RenderTexture);
    rules().Disconnect(*PointOf(*cam), *PointOf(*tvGo));
    EXPECT_EQ(security->Camera->targetTexture, nullptr);
    // Turning off also happens in the step. The target is already null by then, and a camera still
    // enabled without a target would draw to the screen.
    Engine::Step(0.02f);
    EXPECT_FALSE(security->Camera->enabled()) << "and never draws over the player's screen";
}

// Switch -> AND -> timer (2 ticks) -> pixel, all from their templates, joined by the rules and run by
// the real ticker.
TEST_F(BlockDevicesTest, ASwitchTemplateDrivesAGateTimerAndPixelOnTheTicker) {
    GameObject* swGo = Place(ItemType::Switch, {0, 0, 0});
    GameObject* gateGo = Place(ItemType::LogicAnd, {1, 0, 0});
    GameObject* timerGo = Place(ItemType::Timer, {2, 0, 0});
    GameObject* pixelGo = Place(ItemType::Pixel, {3, 0, 0});
    ASSERT_TRUE(swGo && gateGo && timerGo && pixelGo);
    Switcher* sw = Device<Switcher>(*swGo);
    Logic* gate = Device<Logic>(*gateGo);
    Timer* timer = Device<Timer>(*timerGo);
    Pixel* pixel = Device<Pixel>(*pixelGo);
    ASSERT_TRUE(sw && gate && timer && pixel);
    // Two ticks of delay set the timer apart from the gate's own delay in the counts below.
    timer->SetBufferSize(2);
    rules().Connect(*PointOf(*swGo), *PointOf(*gateGo));
    rules().Connect(*PointOf(*gateGo), *PointOf(*timerGo));
    rules().Connect(*PointOf(*timerGo), *PointOf(*pixelGo));
    // Verifies the links before any ticks run, so a refused connection is reported as such and not
    // as a late signal.
    ExpectLinked(*PointOf(*swGo), *PointOf(*gateGo));
    ExpectLinked(*PointOf(*timerGo), *PointOf(*pixelGo));

    GameObject::Create("Ticker")->AddComponent<Ticker>();
    Engine::Step(0.025f);  // the devices start and subscribe before the ticker's first tick
    int ticks = 0;
    std::vector<bool> gateAt, pixelAt;  // by tick number, from 1
    Subscription sampler = EventBus::AddListener("OnTick", [&](const EventArgs&) {
        ++ticks;
        // Sampling inside the tick event gives one entry per tick: index 0 holds tick 1, so
        // gateAt[n] is tick n + 1.
        gateAt.push_back(gate->IsOn());
        pixelAt.push_back(pixel->IsOn());
    });
    auto run = [&](int n) {
        const int until = ticks + n;
        // Steps the engine until n more ticks have come. The guard allows 10 * n + 10 steps, 50
        // for n = 4, so a ticker that has stopped fails the assertion below and does not hang the
        // test.
        for (int guard = 0; ticks < until && guard < 10 * n + 10; ++guard) Engine::Step(0.025f);
        ASSERT_EQ(ticks, until);
    };
    // Lets the chain settle with the switch off, so that a pixel lit by the start-up itself would
    // be noticed.
    run(4);
    EXPECT_FALSE(pixel->IsOn());
    // With n = 4 the switch goes on after tick 4. The gate is still off at tick 5 and on at tick
    // 6; the pixel is off at tick 7 and on at tick 8, indices 6 and 7 in pixelAt.
    const int n = ticks;
    sw->SetIsOn(true);
    run(6);
    EXPECT_FALSE(gateAt[n]) << "tick n+1 evaluates the inputs of tick n";
    EXPECT_TRUE(gateAt[n + 1]) << "two ticks through a gate";
    EXPECT_FALSE(pixelAt[n + 1 + 1]);
    EXPECT_TRUE(pixelAt[n + 1 + 2]) << "then the timer's two ticks";

    // The same delays hold on the way down: with m = 10 the gate is off at tick 12 and the pixel
    // at tick 14. Five more ticks fill the samples up to index 14, enough for the largest index
    // read, 13.
    const int m = ticks;
    sw->SetIsOn(false);
    run(5);
    EXPECT_FALSE(gateAt[m + 1]);
    EXPECT_FALSE(pixelAt[m + 1 + 2]);
}

// A switch swapping its look keeps the painted colour and gives the new material the paintable
// shader of the app preferences, whatever shader the look was made with.
TEST_F(BlockDevicesTest, SwitchLookSwapKeepsThePaintAndTakesThePaintableShader) {
    GameObject* go = GameObject::Create("switch");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto painted = std::make_shared<Material>("Standard");
    const Color red(0.8f, 0.1f, 0.1f, 1);
    // The paint sits in _SecondaryColor of the renderer's current material and not in the looks,
    // so a swap that merely assigned a look would lose it.
    painted->SetColor("_SecondaryColor", red);
    renderer->SetSharedMaterial(painted);
    auto* sw = go->AddComponent<Switcher>();
    sw->Renderers.emplace_back(renderer);
    sw->OnMaterial = std::make_shared<Material>("Standard");
    sw->OffMaterial = std::make_shared<Material>("Standard");
    // On comes first and off second, so the second swap starts from the material the first one
    // left behind; the colour has to survive both.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        sw->SetIsOn(on);
        const auto now = renderer->sharedMaterial();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->shader(), AppPrefs::GetInstance().GetPaintableShader());
        EXPECT_EQ(now->GetColor("_SecondaryColor"), red);
    }
    // The looks were made with Standard and must still have it: changing the shader on them
    // instead of on a copy would affect whatever else uses the same material.
    EXPECT_EQ(sw->OnMaterial->shader(), "Standard") << "the shared look itself is left alone";
    EXPECT_EQ(sw->OffMaterial->shader(), "Standard");
}

}  // namespace

#include "saves/detail/DrivingDeviceRecords.h"

#include "blocks/engines/HoverEngine.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/suspension/Suspension.h"
#include "core/MultiBlock.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/DeviceRecordRegistry.h"
#include "core/records/MultiblockSave.h"

namespace detail {
namespace {

template <class T>
T* DeviceOf(MultiBlock& item) {
    return item.GetComponentInChildren<T>(true);
}

DeviceRecordRow SensorRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Sensor* s = DeviceOf<Sensor>(item)) record.Sensor = SensorSave{s->SwitchMode, s->RayLength, s->IsOn()};
    };
    // Mode and length first, then the output through its setter (lamp and signal follow).
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        Sensor* s = DeviceOf<Sensor>(item);
        if (s == nullptr || !record.Sensor) return;
        s->SwitchMode = record.Sensor->SwitchMode;
        s->RayLength = record.Sensor->RayLength;
        s->SetIsOn(record.Sensor->IsOn);
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    return row;
}

DeviceRecordRow HoverRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const HoverEngine* h = DeviceOf<HoverEngine>(item)) record.HoverEngine = HoverEngineSave{h->HoverLevel(), h->IsOn()};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        HoverEngine* h = DeviceOf<HoverEngine>(item);
        if (h == nullptr || !record.HoverEngine) return;
        h->SetHoverLevel(record.HoverEngine->Height);
        h->SetIsOn(record.HoverEngine->IsOn);
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (HoverEngine* h = DeviceOf<HoverEngine>(item)) h->Init();
        if (unlinked) apply(item, record);
    };
    return row;
}

// The joint's values are written for other readers; only the second base's GUID and the saved
// anchor come back: the joint itself is rebuilt from the second part's Root record.
DeviceRecordRow SuspensionRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const Suspension* s = DeviceOf<Suspension>(item);
        if (s == nullptr) return;
        SuspensionSave save;
        if (const ConfigurableJoint* joint = s->ConfigurableJoint.get()) {
            save.Spring = joint->linearLimitSpring().spring;
            save.Damper = joint->linearLimitSpring().damper;
            save.Anchor = joint->anchor();
            save.ConnectedAnchor = joint->anchor();  // the anchor again, as readers of these files expect
        }
        if (const Transform* base = s->SecondBaseTransform.get())
            if (const MultiBlock* second = base->gameObject()->GetComponent<MultiBlock>())
                save.SecondBaseGUID = second->GUID.ToString();
        if (!save.SecondBaseGUID && !s->SecondBaseGUID.empty()) save.SecondBaseGUID = s->SecondBaseGUID;
        save.SavedAnchor = s->SavedAnchor;
        record.Suspension = std::move(save);
    };
    // A restored suspension never builds a second part of its own: the restore links the saved one.
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Suspension* s = DeviceOf<Suspension>(item);
        if (s == nullptr) return;
        s->Send = false;
        if (!record.Suspension) return;
        s->SecondBaseGUID = record.Suspension->SecondBaseGUID.value_or("");
        s->SavedAnchor = record.Suspension->SavedAnchor;
    };
    return row;
}

}  // namespace

void RegisterDrivingDeviceRecords(DeviceRecordRegistry& registry) {
    registry.Register(ItemType::Sensor, SensorRow());
    registry.Register(ItemType::HoverEngine, HoverRow());
    registry.Register(ItemType::Suspension, SuspensionRow());
}

}  // namespace detail

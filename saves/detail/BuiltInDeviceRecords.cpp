#include "saves/detail/BuiltInDeviceRecords.h"

#include <algorithm>

#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/MultiBlock.h"
#include "saves/DeviceRecordRegistry.h"
#include "saves/records/MultiblockSave.h"

namespace detail {
namespace {

template <class T>
T* DeviceOf(MultiBlock& item) {
    return item.GetComponentInChildren<T>(true);
}

DeviceRecordRow SwitchRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Switcher* s = DeviceOf<Switcher>(item)) record.Switch = SwitchSave{s->IsOn(), s->Index()};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        Switcher* s = DeviceOf<Switcher>(item);
        if (s == nullptr || !record.Switch) return;
        s->SetIsOn(record.Switch->IsOn);
        s->SetIndex(record.Switch->Index);
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    return row;
}

DeviceRecordRow PushButtonRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const PushButton* b = DeviceOf<PushButton>(item);
        if (b == nullptr) return;
        record.PushButton = PushButtonSave{b->IsOn(), b->Index()};
        record.Colors.push_back(b->EmissionOnColor);  // after the renderer colours
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        PushButton* b = DeviceOf<PushButton>(item);
        if (b == nullptr || !record.PushButton) return;
        b->SetIsOn(record.PushButton->IsOn);
        b->SetIndex(record.PushButton->Index);
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    row.AfterColors = [](MultiBlock& item, const MultiblockSave& record) {
        PushButton* b = DeviceOf<PushButton>(item);
        const size_t glow = item.PaintableRenderers.size();
        if (b == nullptr || record.Colors.size() <= glow) return;
        b->EmissionOnColor = record.Colors[glow];
        b->SetIsOn(b->IsOn());  // shows the new glow colour
    };
    return row;
}

DeviceRecordRow LogicRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Logic* l = DeviceOf<Logic>(item)) record.Logic = LogicSave{l->IsOn()};
    };
    // Gates keep their output through the second wave: ApplySave has nothing for them.
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Logic* l = DeviceOf<Logic>(item);
        if (l == nullptr) return;
        l->Init();
        if (record.Logic) l->SetIsOn(record.Logic->IsOn);
    };
    return row;
}

DeviceRecordRow TimerRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const Timer* t = DeviceOf<Timer>(item);
        if (t == nullptr) return;
        TimerSave save;
        save.IsOn = t->IsOn();
        save.Buffer.assign(t->Buffer.begin(), t->Buffer.end());  // a copy: written off the main thread
        save.BufferSize = t->BufferSize();
        record.Timer = std::move(save);
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Timer* t = DeviceOf<Timer>(item);
        if (t == nullptr) return;
        t->Init();
        if (!record.Timer) return;
        t->SetIsOn(record.Timer->IsOn);
        t->SetBufferSize(record.Timer->BufferSize);
        // The line never holds more than its size: a longer saved list keeps its newest values.
        const auto& saved = record.Timer->Buffer;
        const size_t keep = std::min(saved.size(), static_cast<size_t>(std::max(t->BufferSize(), 0)));
        t->Buffer.assign(saved.end() - static_cast<std::ptrdiff_t>(keep), saved.end());
    };
    return row;
}

}  // namespace

void RegisterBuiltInDeviceRecords(DeviceRecordRegistry& registry) {
    registry.Register(ItemType::Switch, SwitchRow());
    registry.Register(ItemType::PushButton, PushButtonRow());
    for (ItemType gate : {ItemType::LogicAnd, ItemType::LogicOr, ItemType::LogicXor, ItemType::LogicNand,
                          ItemType::LogicNor, ItemType::LogicNxor})
        registry.Register(gate, LogicRow());
    registry.Register(ItemType::Timer, TimerRow());
}

}  // namespace detail

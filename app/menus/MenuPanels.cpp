#include "app/menus/MenuPanels.h"

#include "engine/ui/ScrollRect.h"

Routine MenuPanels::RefreshList(std::function<void()> clear, std::function<void()> fill, Ref<ScrollRect> scroll) {
    clear();
    co_await WaitForEndOfFrame{};
    fill();
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (ScrollRect* s = scroll.get()) s->SetNormalizedPosition({0, 1});
}

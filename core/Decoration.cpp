#include "core/Decoration.h"

#include <algorithm>

#include "core/MultiBlock.h"

void Decoration::BeforeDestroy() {
    ::MultiBlock* item = MultiBlock.get();
    if (!item) return;
    std::erase_if(item->Decorations, [this](const Ref<::Decoration>& d) { return d.get() == this || !d; });
    item->ClearCachedHash();
}

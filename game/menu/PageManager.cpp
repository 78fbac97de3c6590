/*
 * Walks the whole page list on each switch, activating the entry whose position equals the
 * requested index, deactivating the others and skipping null entries.
 */
#include "game/menu/PageManager.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(PageManager);

void PageManager::OnCreate() { SwitchToPage(defaultPage); }

void PageManager::SwitchToPage(int32_t pageIndex) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int32_t>(i) == pageIndex);
}

void PageManager::Reflect(engine::Reflector& r) {
    r("defaultPage", defaultPage);
    r("pages", pages);
}

}  // namespace Nocthar

#pragma once
// Shows one page of a set: defaultPage when created, then whichever a button asks for
// (an index outside the list leaves every page hidden).
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Nocthar {

class PageManager : public engine::Component {
public:
    void SwitchToPage(int32_t pageIndex);

    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    int32_t defaultPage = 0;
    std::vector<engine::GameObject*> pages;
};

}  // namespace Nocthar

#pragma once
// A text label that shows one string table entry in the selected language, and follows
// every change of language.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/localization/LocalizedString.hpp"

namespace Nocthar {

class LocalizedLabel : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    engine::LocalizedString text;

private:
    void Show(const std::string& value);
    bool listening = false;
};

}  // namespace Nocthar

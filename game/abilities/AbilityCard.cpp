/*
 * Shows one offered ability and turns a click into its pick. Init fills the icon and texts and
 * shrinks the card to nothing, Appear grows it back on real time, and a change of language writes
 * the texts again. Selected asks the dialog whether the ability may still be taken, then selects
 * it and closes the dialog.
 */
#include "game/abilities/AbilityCard.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AbilityCard);

namespace {
constexpr float OVERSHOOT = 1.70158f;
constexpr float ICON_SIZE = 88;
}  // namespace

void AbilityCard::OnCreate() {
    if (cardButton) cardButton->OnClick().Add(this, &AbilityCard::Selected);
}

// Add and Remove come in pairs, so only an enabled card rewrites its texts when the language
// changes.
void AbilityCard::OnEnable() {
    engine::LocalizationSettings::SelectedLocaleChanged().Add(this, &AbilityCard::LocaleChanged);
}

void AbilityCard::OnDisable() {
    engine::LocalizationSettings::SelectedLocaleChanged().Remove(this, &AbilityCard::LocaleChanged);
}

void AbilityCard::LocaleChanged(const engine::Locale&) { SetText(); }

void AbilityCard::Init(AbilitySelectionDialog* menu, Ability* shown, float waitToAppear) {
    if (abilityImage) {
        abilityImage->SetSprite(shown ? shown->Image() : nullptr);
        if (auto* rect = abilityImage->GetComponent<engine::RectTransform>()) rect->SetSizeDelta({ICON_SIZE, ICON_SIZE});
    }
    levelUpMenu = menu;
    ability = engine::ObjectRef<Ability>(shown);
    // At zero scale the card cannot be seen. With a waitToAppear of 0 or less no animation starts
    // here, and the card stays hidden until StartAppearAnimation is called.
    GetTransform()->SetLocalScale({0, 0, 0});
    initialized = true;
    SetText();
    if (waitToAppear > 0) StartAppearAnimation(waitToAppear);
}

void AbilityCard::SetText() {
    // The language can change before Init has run, since OnEnable already listens.
    if (!initialized) return;
    Ability* shown = ability.Get();
    if (!shown) return;
    if (nameText) nameText->SetText(shown->Name());
    if (descriptionText) {
        shown->WriteDescription(description);
        descriptionText->SetText(description);
    }
    // Shows the level this pick would lead to: an owned ability at level 2 reads "lv.3".
    if (levelText) levelText->SetText(shown->Owned() ? "lv." + std::to_string(shown->Level() + 1) : "new");
}

void AbilityCard::StartAppearAnimation(float waitToAppear) {
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(Appear(waitToAppear));
}

engine::Routine AbilityCard::Appear(float waitToAppear) {
    const float target = 1;
    GetTransform()->SetLocalScale({0, 0, 0});
    if (waitToAppear > 0) co_await engine::WaitForSecondsRealtime(waitToAppear);
    float t = 0;
    // With an appearSpeed of 3 the pop-in takes about a third of a second: at 60 frames a second t
    // grows by 0.05 a frame. The unscaled time keeps it running when game time is stopped.
    while (t < 1) {
        const float s = target * EasingUtils::EaseOutBack(t, OVERSHOOT);
        GetTransform()->SetLocalScale({s, s, s});
        t += engine::Time::UnscaledDeltaTime() * appearSpeed;
        co_await engine::NextFrame();
    }
    // The loop ends without drawing t = 1, so the exact final size is set here.
    GetTransform()->SetLocalScale({target, target, target});
}

void AbilityCard::Selected() {
    // A card still showing an offer that was given back (the next one is being
    // filled) must not pick: its ability is in a pool again.
    Ability* shown = ability.Get();
    if (!levelUpMenu || !shown || !levelUpMenu->AcceptsPick(shown)) return;
    if (engine::AudioClip* sound = shown->SelectSound()) {
        const engine::Camera* camera = engine::Camera::Main();
        engine::AudioSource::PlayClipAtPoint(sound, camera ? camera->GetTransform()->Position() : engine::Vector3{}, 0.3f);
    }
    // Select comes before Close because ReturnAbilities sorts an ability into a pool by its owned
    // flag, which the first pick sets.
    shown->Select();
    levelUpMenu->Close();
}

void AbilityCard::Reflect(engine::Reflector& r) {
    r("Background", Background);
    r("abilityImage", abilityImage);
    r("AbilityImageBackground", AbilityImageBackground);
    r("abilityImageRect", abilityImageRect);
    r("nameText", nameText);
    r("levelText", levelText);
    r("descriptionText", descriptionText);
    r("SelectButton", SelectButton);
    r("cardButton", cardButton);
    r("appearSpeed", appearSpeed);
}

}  // namespace Nocthar

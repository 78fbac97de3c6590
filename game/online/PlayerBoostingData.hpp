#pragma once
// The decrypted boosting record: the wallet and its boosts. The energy in force on the
// device is the preference "EnergyRemain", which the two helpers read and spend; the
// record's own energy fields are what the backend knew when it sent it.
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct PlayerBoostingData {
    std::string WalletAddress;
    float HP = 0;
    int Armor = 0;
    float Speed = 0;
    float Luck = 0;
    int TotalEnergy = 0;
    int RemainEnergy = 0;

    static constexpr const char* ENERGY_KEY = "EnergyRemain";

    // "EnergyRemain", 0 when absent.
    int GetRemainEnergy() const;
    // Lowers "EnergyRemain" by the cost and saves; callers check that enough remains.
    void PlayGame(int energyConsumption) const;

    void Reflect(engine::Reflector& r) {
        r("WalletAddress", WalletAddress);
        r("HP", HP);
        r("Armor", Armor);
        r("Speed", Speed);
        r("Luck", Luck);
        r("TotalEnergy", TotalEnergy);
        r("RemainEnergy", RemainEnergy);
    }
};

}  // namespace Nocthar

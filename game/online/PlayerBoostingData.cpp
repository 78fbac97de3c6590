#include "game/online/PlayerBoostingData.hpp"

#include <cstdint>
#include <limits>

#include "engine/storage/PlayerPrefs.hpp"

namespace Nocthar {

int PlayerBoostingData::GetRemainEnergy() const { return engine::PlayerPrefs::GetInt(ENERGY_KEY, 0); }

void PlayerBoostingData::PlayGame(int energyConsumption) const {
    // No bound on the result (it may go below 0), but it must not wrap around.
    const int64_t left = static_cast<int64_t>(GetRemainEnergy()) - energyConsumption;
    const int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    engine::PlayerPrefs::SetInt(ENERGY_KEY, static_cast<int>(left < low ? low : left > high ? high : left));
    engine::PlayerPrefs::Save();
}

}  // namespace Nocthar

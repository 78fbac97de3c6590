/*
 * Registers two scenes with empty build functions and checks that looking up a name gives its
 * index, and -1 when the name differs in case or is empty.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "support/EngineTest.hpp"

using engine::SceneManager;

class SceneIndexTest : public testing_support::EngineTest {};

TEST_F(SceneIndexTest, NamesGiveTheirBuildIndexAndUnknownNamesNone) {
    SceneManager::Register(7, "Arena", [](engine::Scene&) {});
    SceneManager::Register(8, "Shop", [](engine::Scene&) {});
    EXPECT_EQ(SceneManager::BuildIndexOf("Arena"), 7);
    EXPECT_EQ(SceneManager::BuildIndexOf("Shop"), 8);
    EXPECT_EQ(SceneManager::BuildIndexOf("arena"), -1) << "names are exact";
    EXPECT_EQ(SceneManager::BuildIndexOf(""), -1);
}

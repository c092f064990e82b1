#include "game/flow/LevelManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/flow/ExtensionMethods.h"
#include "game/flow/GameManager.h"

namespace {

// A stored level counter is taken as it is, even a negative one; the index must still land inside the list.
int WrapIndex(int value, int size) {
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

}  // namespace

void LevelManager::OnEnable() { subscriptions.Add(BusSystem::OnNewLevelLoad, this, &LevelManager::HandleNewLevelLoad); }

void LevelManager::HandleNewLevelLoad() {
    if (levelList.empty()) throw std::runtime_error("Level list is empty!");
    if (!playZone) throw std::runtime_error("LevelManager has no play zone to load the level into");

    // The survivors of a lost level stood on the lose screen until now; they belong to their pool, not to the
    // level instance, and would otherwise be destroyed with it while the pool still counted them as taken.
    if (Pooling* pools = Pooling::Find(scene())) pools->Enemy.PutAll();

    // The old level goes first, with its disable handlers, so that none of its components hears the new one.
    ExtensionMethods::RemoveAllChildren(*playZone);

    const int level = GameManager::Of(scene()).CurrentLevel;
    if (lossesInARow) lossesInARow->Value = level == lastLoadedLevel ? lossesInARow->Value + 1 : 0;
    lastLoadedLevel = level;
    const int offset = BuildLevelListCache(level);
    const int index = WrapIndex(level - offset, static_cast<int>(levelListCache.size()));

    // The template's components are created and enabled inside this call, while the load raise still runs.
    levelLoaded = &scene().Instantiate(*levelListCache[static_cast<std::size_t>(index)], playZone, true);
    currentTemplateIndex = index;
    currentLevelListIndex = offset + index;
}

int LevelManager::BuildLevelListCache(int level) {
    levelListCache.clear();
    for (const engine::Template& tmpl : levelList) levelListCache.push_back(&tmpl);

    const int tutorials = std::max(0, tutorialLevels);
    if (level < tutorials) return 0;

    const int count = static_cast<int>(levelList.size());
    if (count <= tutorials) {
        // Past the tutorials with no level left to cycle: replay the whole list rather than load nothing.
        if (!warnedListTooShort) {
            engine::Log::Warn("LevelManager: level {} is past the {} tutorial levels, but the level list holds only {} "
                              "templates; cycling the whole list",
                              level, tutorials, count);
            warnedListTooShort = true;
        }
        return 0;
    }
    levelListCache.erase(levelListCache.begin(), levelListCache.begin() + tutorials);
    return tutorials;
}

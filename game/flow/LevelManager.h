#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/core/IntVariable.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Puts the level of the current level counter into the play zone on every load: the tutorial levels once, in
/// list order, then the remaining templates in a cycle. Lives in the persistent scene.
class LevelManager : public engine::Component {
public:
    /// Every level template in play order; the first `tutorialLevels` of them are played once, at the beginning.
    std::vector<engine::Template> levelList;
    /// Parent of the current level instance; it holds nothing else.
    engine::Transform* playZone = nullptr;
    /// Number of templates at the head of `levelList` that are played only once.
    int tutorialLevels = 0;
    /// Counts the attempts at one level lost in a row: a load of the level loaded last is a retry after a loss.
    IntVariable* lossesInARow = nullptr;

    void OnEnable() override;

    /// Returns every enemy still taken from the enemy pool (the survivors of a lost level), destroys the previous
    /// level instance and instantiates the template for GameManager's CurrentLevel under the play zone. Throws
    /// std::runtime_error "Level list is empty!" (nothing returned, removed or created) when there is no template.
    void HandleNewLevelLoad();

    /// Index into the working list of the template the last load used (the list without the tutorial levels once
    /// they are played); -1 before the first load.
    int CurrentTemplateIndex() const { return currentTemplateIndex; }
    /// Index into `levelList` of the template the last load used; -1 before the first load.
    int CurrentLevelListIndex() const { return currentLevelListIndex; }
    /// The level instance made by the last load, or nullptr when there is none (yet, or any more).
    engine::GameObject* LevelLoaded() const { return levelLoaded.get(); }

private:
    /// Fills the working list for `level` and returns the level offset of its first entry.
    int BuildLevelListCache(int level);

    engine::Ref<engine::GameObject> levelLoaded;
    // Points into levelList: the templates themselves are closures we have no reason to copy on every load.
    std::vector<const engine::Template*> levelListCache;
    int currentTemplateIndex = -1;
    int lastLoadedLevel = -1;
    int currentLevelListIndex = -1;
    bool warnedListTooShort = false;
};

#include "game/flow/InfoSendUI.h"

#include <stdexcept>

#include "engine/scene/Transform.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/core/RequiredPart.h"

void InfoSendUI::Awake() { RequirePart(enemysParent, *this, "InfoSendUI", "enemysParent"); }

void InfoSendUI::OnEnable() {
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &InfoSendUI::PlayerAmountChange);
    subscriptions.Add(BusSystem::OnEnemyAmountChange, this, &InfoSendUI::EnemyAmountChange);
}

void InfoSendUI::PlayerAmountChange() {
    // The player's archers stand on separate trampolines, so the pool's lent-out count is the army.
    const Pooling* pools = Pooling::Find(scene());
    if (!pools) throw std::runtime_error("InfoSendUI cannot count the player's archers: there is no Pooling");
    if (pools->Player.ActiveCount() <= 0) EndLevel(false);
}

void InfoSendUI::EnemyAmountChange() {
    const int enemiesLeft = RequirePart(enemysParent, *this, "InfoSendUI", "enemysParent").childCount();
    // The counter shows 0 before the win panel does.
    BusSystem::CallReloadEnemyAmount(enemiesLeft);
    if (enemiesLeft <= 0) EndLevel(true);
}

void InfoSendUI::EndLevel(bool isWin) {
    // One panel, one reward, one report per level: a second outcome would also advance the counter after a loss.
    if (levelEnded) return;
    levelEnded = true;
    BusSystem::CallLevelDone(isWin);
}

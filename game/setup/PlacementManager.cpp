#include "game/setup/PlacementManager.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr int kRows = 5;
constexpr int kColumns = 3;
constexpr int kSlotCount = kRows * kColumns;
/// Distance between neighbouring slots, along the rows and across the columns, metres.
constexpr float kSlotSpacing = 3.5f;
/// Across the grid the centre column fills first, then the −z side, then the +z side.
constexpr float kColumnZ[kColumns] = {0.0f, -kSlotSpacing, kSlotSpacing};
/// Spacing of the line the surplus enemies stand in when there are more enemies than archers, metres.
constexpr float kSurplusEnemySpacing = 3.0f;
/// The two armies face each other along the world x axis.
const glm::vec3 kPlayerFacing{0.0f, 90.0f, 0.0f};
const glm::vec3 kEnemyFacing{0.0f, -90.0f, 0.0f};
/// One platform variant per three trampolines (one row of the grid).
constexpr int kTrampolinesPerPlatform = 3;
/// The cameras move on every two rows of the grid.
constexpr int kTrampolinesPerPairOfRows = 2 * kColumns;

}  // namespace

void PlacementManager::Awake() {
    trampolineTransforms.clear();
    trampolinePos.clear();
    maxPlayerRankType = static_cast<int>(PlayerRankType::Rank14);
    CalculateTrampolinePositions();
}

void PlacementManager::OnEnable() {
    // Subscribed before any archer is placed: this component hears OnPlayerAmountChange before every archer does,
    // so the enemy cursor is back at 0 when the first archer reports its position.
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &PlacementManager::LevelStart);
    subscriptions.Add(BusSystem::OnPlayerPositions, this, &PlacementManager::RePlaceEnemy);
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &PlacementManager::OnPlayerAmountChange);
    subscriptions.Add(BusSystem::OnBuyTrampoline, this, &PlacementManager::BuyTrampoline);
    subscriptions.Add(BusSystem::OnBuyArcher, this, &PlacementManager::OnBuyArcher);
    subscriptions.Add(BusSystem::OnEnemyAmountChange, this, &PlacementManager::EnemyAmountChange);
    trampolineIndex = 0;
    playerTrampolineIndex = 0;
    PlaceTrampoline(trampolineAmount ? trampolineAmount->Value : 0);
    PlaceEnemys();
    GameStartPlacePlayers();
    CalculateMiddleOfTrampolines();
    PlaceTrampolinePlatform();
}

void PlacementManager::CalculateTrampolinePositions() {
    trampolinePos.clear();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            trampolinePos.emplace_back(-kSlotSpacing * static_cast<float>(row), 0.0f, kColumnZ[column]);
}

void PlacementManager::PlaceTrampoline(int amount) {
    Pooling* pools = Pooling::Find(scene());
    if (!pools) return;
    const int end = std::clamp(amount, 0, kSlotCount);
    for (int slot = trampolineIndex; slot < end; ++slot) {
        engine::GameObject& trampoline = pools->Trampoline.GetItem();
        trampolineTransforms.push_back(&trampoline.transform());
        trampoline.transform().SetParent(playersParent, true);
        trampoline.transform().SetLocalPosition(trampolinePos[static_cast<std::size_t>(slot)]);
        trampoline.SetActive(true);
        ++trampolineIndex;
    }
}

void PlacementManager::PlaceEnemys() {
    Pooling* pools = Pooling::Find(scene());
    if (!pools || !enemyPlacePointsParent) return;
    const int count = std::min(enemyPlacePointsParent->childCount(), static_cast<int>(enemyRanks.size()));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& enemy = pools->Enemy.GetItem();
        engine::Transform& t = enemy.transform();
        t.SetPosition(enemyPlacePointsParent->GetChild(i)->position());
        t.SetEulerAngles(kEnemyFacing);
        t.SetParent(enemysParent, true);
        if (EnemyRank* rank = enemy.GetComponent<EnemyRank>()) rank->EnemyRankType = enemyRanks[static_cast<std::size_t>(i)];
        enemy.SetActive(true);
    }
}

void PlacementManager::GameStartPlacePlayers() {
    Pooling* pools = Pooling::Find(scene());
    if (pools && ranksData) {
        // The table is the saved army and may hold what no shop allows: more archers than trampolines, counts below
        // zero, absurd counts. What fits stands in rank order; the rest stays in the table, untouched, and no more
        // archers leave the pool than there are trampolines to stand on.
        const std::vector<int>& ranks = ranksData->ranks;
        const int rankCount = std::min(maxPlayerRankType + 1, static_cast<int>(ranks.size()));
        const int trampolines = static_cast<int>(trampolineTransforms.size());
        int negativeCounts = 0;
        long long unplaced = 0;
        for (int rank = 0; rank < rankCount; ++rank) {
            const int count = ranks[static_cast<std::size_t>(rank)];
            if (count < 0) ++negativeCounts;
            if (count <= 0) continue;
            const int fits = std::min(count, trampolines - playerTrampolineIndex);
            unplaced += count - fits;
            for (int n = 0; n < fits; ++n) {
                engine::GameObject& archer = pools->Player.GetItem();
                if (PlayerRank* playerRank = archer.GetComponent<PlayerRank>())
                    playerRank->PlayerRankType = static_cast<PlayerRankType>(rank);
                StandOn(archer, *trampolineTransforms[static_cast<std::size_t>(playerTrampolineIndex)]);
                ++playerTrampolineIndex;
            }
        }
        ReportUnplacedArmy(negativeCounts, unplaced);
    }
    BusSystem::CallPlayersRankChange();
}

void PlacementManager::ReportUnplacedArmy(int negativeCounts, long long unplaced) const {
    if (unplaced > 0)
        engine::Log::Warn("saved army: {} archers do not fit on the {} trampolines; they stay in the save, unplaced",
                          unplaced, trampolineTransforms.size());
    if (negativeCounts > 0)
        engine::Log::Warn("saved army: {} ranks have a count below zero; nothing placed for them", negativeCounts);
}

void PlacementManager::CalculateMiddleOfTrampolines() {
    const int placed = static_cast<int>(trampolineTransforms.size());
    if (placed < 1) return;
    // Every pair of rows moves the cameras on to the middle of its front row: slot 0 for up to 6 trampolines, slot 3
    // for 7 to 12, slot 6 for 13 to 15. Worked out from the count, not only when a purchase opens a new pair, so a
    // level loaded with 8 or 14 trampolines aims where buying them one by one would have.
    const int pairOfRows = (placed - 1) / kTrampolinesPerPairOfRows;
    engine::Transform* middle = trampolineTransforms[static_cast<std::size_t>(pairOfRows * kColumns)];
    for (engine::VirtualCamera* camera : {mergeCamera, playerCamera}) {
        if (!camera) continue;
        camera->SetFollow(middle);
        camera->SetLookAt(middle);
    }
}

void PlacementManager::PlaceTrampolinePlatform() {
    for (engine::GameObject* platform : trampolinePlatform)
        if (platform) platform->SetActive(false);
    const int amount = trampolineAmount ? trampolineAmount->Value : 0;
    if (amount > kSlotCount) return;
    const int chosen = amount <= kTrampolinesPerPlatform ? 0 : (amount - 1) / kTrampolinesPerPlatform;
    if (chosen < static_cast<int>(trampolinePlatform.size()) && trampolinePlatform[static_cast<std::size_t>(chosen)])
        trampolinePlatform[static_cast<std::size_t>(chosen)]->SetActive(true);
}

void PlacementManager::BuyTrampoline() {
    if (!trampolineAmount) return;
    trampolineAmount->Value = std::clamp(trampolineAmount->Value + 1, 0, kSlotCount);
    PlaceTrampoline(trampolineAmount->Value);
    CalculateMiddleOfTrampolines();
    PlaceTrampolinePlatform();
}

void PlacementManager::OnBuyArcher() { AddPlayer(); }

void PlacementManager::AddPlayer() {
    Pooling* pools = Pooling::Find(scene());
    if (!pools) return;
    for (engine::Transform* trampoline : trampolineTransforms) {
        const engine::Transform* last = trampoline->GetChild(trampoline->childCount() - 1);
        if (last && last->gameObject().CompareTag("Player")) continue;
        engine::GameObject& archer = pools->Player.GetItem();
        if (PlayerRank* playerRank = archer.GetComponent<PlayerRank>()) playerRank->PlayerRankType = PlayerRankType::Rank1;
        if (ranksData) {
            if (ranksData->ranks.empty()) ranksData->ranks.assign(RANK_COUNT, 0);
            // A saved count below zero stood for no archers at all; the bought one must count, or the next load
            // would lose it.
            int& rank1 = ranksData->ranks.front();
            rank1 = std::max(rank1, 0) + 1;
        }
        StandOn(archer, *trampoline);
        BusSystem::CallPlayersRankChange();
        return;
    }
}

void PlacementManager::StandOn(engine::GameObject& archer, engine::Transform& trampoline) {
    engine::Transform& t = archer.transform();
    t.SetParent(&trampoline, true);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetEulerAngles(kPlayerFacing);
    archer.SetActive(true);
}

void PlacementManager::OnPlayerAmountChange() { index = 0; }

void PlacementManager::EnemyAmountChange() {
    // A fallen enemy leaves its lane empty: the archer facing it would shoot at nothing for the rest of the
    // battle. The enemies still standing close ranks and mirror the archers again, as after an archer falls.
    index = 0;
    for (engine::Transform* trampoline : trampolineTransforms) {
        const int n = trampoline->childCount();
        const engine::Transform* last = n > 0 ? trampoline->GetChild(n - 1) : nullptr;
        if (last && last->gameObject().CompareTag("Player") && last->gameObject().activeSelf())
            RePlaceEnemy(trampoline->localPosition());
    }
}

void PlacementManager::RePlaceEnemy(glm::vec3 pos) {
    if (!enemysParent) return;
    const Pooling* pools = Pooling::Find(scene());
    const int players = pools ? pools->Player.ActiveCount() : 0;
    const int enemies = enemysParent->childCount();
    if (index >= players - 1 && index < enemies - 1) {
        // The last archer's report and more than one enemy left: the rest stand in one line behind it.
        for (; index < enemies; ++index) {
            engine::Transform* enemy = enemysParent->GetChild(index);
            enemy->SetLocalPosition({kSurplusEnemySpacing * static_cast<float>(index), enemy->localPosition().y, pos.z});
        }
        return;
    }
    if (index <= enemies - 1) {
        engine::Transform* enemy = enemysParent->GetChild(index);
        enemy->SetLocalPosition({pos.x, pos.y + enemy->localPosition().y, pos.z});
        ++index;
    }
}

void PlacementManager::LevelStart() { CalculateMiddleOfTrampolines(); }

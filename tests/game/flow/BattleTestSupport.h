#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "game/core/BusSystem.h"

namespace battletest {

/// One raise seen by a BattleRecorder: the frame it happened in, the event and what it carried.
struct Raised {
    int frame;
    std::string what;
    glm::vec3 velocity{0.0f};  // the shot events' payload
};

/// Records the battle's turn, camera and shot events while it is live, stamped with the frame number.
class BattleRecorder : public engine::Component {
public:
    explicit BattleRecorder(std::vector<Raised>* log) : log_(log) {}

    void OnEnable() override {
        BusSystem::OnCameraChange.Add(this, &BattleRecorder::CameraChange);
        BusSystem::OnCameraReady.Add(this, &BattleRecorder::CameraReady);
        BusSystem::OnTurnPlayerUI.Add(this, &BattleRecorder::TurnPlayerUI);
        BusSystem::OnPlayersTakeAim.Add(this, &BattleRecorder::PlayersTakeAim);
        BusSystem::OnPlayersTakeShoot.Add(this, &BattleRecorder::PlayersTakeShoot);
        BusSystem::OnEnemysTakeAim.Add(this, &BattleRecorder::EnemysTakeAim);
        BusSystem::OnEnemysTakeShoot.Add(this, &BattleRecorder::EnemysTakeShoot);
    }
    void OnDisable() override {
        BusSystem::OnCameraChange.Remove(this, &BattleRecorder::CameraChange);
        BusSystem::OnCameraReady.Remove(this, &BattleRecorder::CameraReady);
        BusSystem::OnTurnPlayerUI.Remove(this, &BattleRecorder::TurnPlayerUI);
        BusSystem::OnPlayersTakeAim.Remove(this, &BattleRecorder::PlayersTakeAim);
        BusSystem::OnPlayersTakeShoot.Remove(this, &BattleRecorder::PlayersTakeShoot);
        BusSystem::OnEnemysTakeAim.Remove(this, &BattleRecorder::EnemysTakeAim);
        BusSystem::OnEnemysTakeShoot.Remove(this, &BattleRecorder::EnemysTakeShoot);
    }

private:
    void Add(std::string what, glm::vec3 velocity = glm::vec3(0.0f)) {
        log_->push_back({engine::Time::frameCount(), std::move(what), velocity});
    }
    void CameraChange(CameraType type) { Add(std::string("CameraChange ") + ToString(type)); }
    void CameraReady() { Add("CameraReady"); }
    void TurnPlayerUI() { Add("TurnPlayerUI"); }
    void PlayersTakeAim() { Add("PlayersTakeAim"); }
    void PlayersTakeShoot(glm::vec3 v) { Add("PlayersTakeShoot", v); }
    void EnemysTakeAim() { Add("EnemysTakeAim"); }
    void EnemysTakeShoot(glm::vec3 v) { Add("EnemysTakeShoot", v); }

    std::vector<Raised>* log_;
};

/// "frame event" for every raise, for comparing whole sequences at once.
inline std::vector<std::string> Timeline(const std::vector<Raised>& log) {
    std::vector<std::string> lines;
    for (const Raised& r : log) lines.push_back(std::to_string(r.frame) + " " + r.what);
    return lines;
}

/// The same for the raises whose event name starts with `prefix` ("Enemys", "Players", "Camera").
inline std::vector<std::string> Timeline(const std::vector<Raised>& log, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const Raised& r : log)
        if (r.what.rfind(prefix, 0) == 0) lines.push_back(std::to_string(r.frame) + " " + r.what);
    return lines;
}

}  // namespace battletest

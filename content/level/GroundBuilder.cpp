#include "content/level/GroundBuilder.h"

#include <stdexcept>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/level/ThemeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

int GroundLayer(const LevelRefs& refs) {
    int layer = engine::PhysicsLayers::NameToLayer("Ground");
    // The engine's table is filled from data/game.json; a level built before that gets the data's numbering.
    if (layer < 0 && refs.data) layer = refs.data->physics.layer("Ground");
    if (layer < 0) throw std::runtime_error("ground: no physics layer named \"Ground\"");
    return layer;
}

engine::GameObject& GroundBox(engine::Scene& scene, const char* name, engine::Transform* parent, int layer,
                              float topY, glm::vec3 size, float centerX = 0.0f) {
    engine::GameObject& box = scene.CreateGameObject(name, parent);
    box.SetTag("Ground");
    box.SetLayer(layer);
    box.transform().SetPosition({centerX, topY - size.y * 0.5f, 0.0f});
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return box;
}

}  // namespace

void AddGround(engine::Scene& scene, const LevelRefs& refs) {
    const int layer = GroundLayer(refs);
    engine::Transform* parent = refs.root ? &refs.root->transform() : nullptr;
    engine::GameObject& ground = GroundBox(scene, "Ground", parent, layer, GROUND_TOP_Y, GROUND_SIZE);
    GroundBox(scene, "KillPlane", &ground.transform(), layer, KILL_PLANE_TOP_Y, KILL_PLANE_SIZE);
    // The enemy's field lies higher than the player's, on the far bank of the river: arrows stop on its grass.
    const float bankFrom = ThemeLayout::RIVER_TO, bankTo = GROUND_SIZE.x * 0.5f;
    GroundBox(scene, "EnemyBank", &ground.transform(), layer, ThemeLayout::ENEMY_FIELD_TOP,
              {bankTo - bankFrom, 2.0f, GROUND_SIZE.z}, (bankFrom + bankTo) * 0.5f);
}

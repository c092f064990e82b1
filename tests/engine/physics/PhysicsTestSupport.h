#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace physicstest {

constexpr float kFrame = 1.0f / 60.0f;

/// Records the contact and trigger callbacks its object receives; hooks let a test act inside them.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> enters;  // name of the other collider's object, per OnCollisionEnter
    std::vector<std::string> exits;   // name of the other collider's object, per OnTriggerExit
    engine::Collision last;
    std::function<void(const engine::Collision&)> onEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        enters.push_back(c.gameObject->name());
        last = c;
        if (onEnter) onEnter(c);
    }
    void OnTriggerExit(const engine::Collider& other) override { exits.push_back(other.gameObject().name()); }
};

enum class Kind { Static, Kinematic, Dynamic };

inline const char* ToString(Kind k) {
    return k == Kind::Static ? "static" : k == Kind::Kinematic ? "kinematic" : "dynamic";
}

/// A fresh scene per test, with the process-wide physics settings back at their start-up values around it.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { ResetSettings(); }
    ~PhysicsTest() override { ResetSettings(); }

    static void ResetSettings() {
        engine::PhysicsLayers::Reset();
        engine::Physics::SetQueriesHitTriggers(true);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    /// An object with a box collider (and a rigid body unless static) and a ContactLog.
    engine::GameObject& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size, Kind kind,
                                engine::Transform* parent = nullptr) {
        engine::GameObject& o = scene.CreateGameObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        if (kind != Kind::Static) o.AddComponent<engine::RigidBody>().SetKinematic(kind == Kind::Kinematic);
        o.AddComponent<ContactLog>();
        return o;
    }
    /// A 20 × 1 × 20 static slab whose top is at y = 0.
    engine::GameObject& MakeGround() { return MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, Kind::Static); }

    static ContactLog& Log(engine::GameObject& o) { return *o.GetComponent<ContactLog>(); }
    static engine::RigidBody& Body(engine::GameObject& o) { return *o.GetComponent<engine::RigidBody>(); }
    static engine::BoxCollider& Box(engine::GameObject& o) { return *o.GetComponent<engine::BoxCollider>(); }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Attach(scene); }

    void RunFrames(int frames, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < frames; ++i) {
            if (eachFrame) eachFrame();
            scene.Step(kFrame);
        }
    }
    void RunSeconds(float seconds, const std::function<void()>& eachFrame = {}) {
        RunFrames(static_cast<int>(std::lround(seconds * 60.0f)), eachFrame);
    }

    engine::Scene scene;
};

using Names = std::vector<std::string>;

}  // namespace physicstest

/*
 * Lets scene tests observe and steer component lifecycles. A Recorder put on a game object appends
 * a line to a shared Journal for each callback it overrides, so a test can compare the order of
 * calls across several components as one list. The hooked callbacks then run an optional function,
 * through which a test can change the scene mid-callback. The Journal is held by reference and
 * must outlive its Recorders.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace scenetest {

constexpr float kFrame = 1.0f / 60.0f;

/// Shared journal of callbacks, "Name.Callback" per line.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    void Clear() { lines.clear(); }
};

/// Writes every lifecycle callback into a journal; hooks let a test act inside a callback.
class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Log("Awake", onAwake); }
    void OnEnable() override { Log("OnEnable", onEnable); }
    void Start() override { Log("Start", onStart); }
    void Update() override { Log("Update", onUpdate); }
    void LateUpdate() override { Log("LateUpdate", onLateUpdate); }
    void OnDisable() override { Log("OnDisable", onDisable); }
    void OnDestroy() override { Log("OnDestroy", onDestroy); }
    void OnApplicationPause(bool p) override { journal_.Add(name_, p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { journal_.Add(name_, f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { journal_.Add(name_, "Quit"); }

    const std::string& label() const { return name_; }

private:
    // Journals before running the hook, so callbacks the hook triggers appear after this line. An
    // unset hook is empty and is skipped.
    void Log(const char* what, const std::function<void(Recorder&)>& hook) {
        journal_.Add(name_, what);
        if (hook) hook(*this);
    }
    Journal& journal_;
    std::string name_;
};

using Lines = std::vector<std::string>;

}  // namespace scenetest

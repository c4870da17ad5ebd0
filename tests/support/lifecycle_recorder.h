// A component that records every lifecycle call as "tag.Callback" into a shared log, and can
// run a hook after each one so a test can act from inside a callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace testing_support {

struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string entry) { calls.push_back(std::move(entry)); }
    // A separator the expected sequences can name.
    void Mark(std::string_view label) {
        std::string entry("|");
        entry += label;
        calls.push_back(std::move(entry));
    }
};

class Recorder : public engine::Component {
public:
    using Hook = std::function<void(Recorder&, std::string_view callback)>;

    Recorder(CallLog& log, std::string tag, Hook hook = {})
        : log_(log), tag_(std::move(tag)), hook_(std::move(hook)) {}

    const std::string& tag() const { return tag_; }
    void SetHook(Hook hook) { hook_ = std::move(hook); }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
    void OnApplicationFocus(bool focused) override { Record(focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }

private:
    void Record(std::string_view callback) {
        log_.Add(tag_ + "." + std::string(callback));
        if (hook_) hook_(*this, callback);
    }

    CallLog& log_;
    std::string tag_;
    Hook hook_;
};

}  // namespace testing_support

// Turns the scene's sky slowly: every frame the sky material's rotation is set to game time
// times the speed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace game {

// A material's float properties, as the shader that draws it reads them.
class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& name() const { return name_; }
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    [[nodiscard]] float GetFloat(std::string_view property, float defaultValue = 0.0f) const;

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats;
};

// How the current scene is drawn; the scene's builder sets it.
struct RenderSettings {
    std::shared_ptr<Material> skybox;  // none: the scene has no sky
    // The settings of the current world (created on first use).
    static RenderSettings& Current();
};

class RotateSky final : public engine::Component {
public:
    // The property of the sky material that turns it, in degrees.
    static constexpr std::string_view kRotationProperty = "_Rotation";

    float rotateSpeed = 2.0f;  // degrees per second

protected:
    void Update() override;
};

}  // namespace game

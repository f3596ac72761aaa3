#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "platform/Display.h"

namespace greenhold {

class Object;

struct StudioOptions {
    // Where the camera stands: turned from in front of the subject, and above it.
    float Yaw = -30;
    float Pitch = 28;
    float Zoom = 1;
    // How long the subject is left to move before its picture is taken.
    float Seconds = 0.1f;
    bool Coarse = false;
    bool Fine = false;
    // Who acts out a clip, and what they hold.
    std::string Actor = "models/people/mechanic";
    std::string Tool;
    // Looks at this ground point from `Height`, as the settlement's camera does, and frames nothing.
    std::optional<Vec2> LookAt;
    float Height = 35;
};

// Takes pictures of content, one asset at a time, each in a run of its own. Owned by the gallery.
class Studio {
public:
    Studio(EngineSettings settings, glm::ivec2 size, StudioOptions options);

    // Of a model, a clip, a template, a scene, a window or a portrait. Throws when the asset is broken or of another
    // kind.
    std::shared_ptr<Texture> Photograph(const std::string& path);
    const DrawStats& LastStats() const { return _stats; }

private:
    Object& SetUp(Engine& engine, const std::string& path) const;
    void AimCamera(const Object& subject) const;

    EngineSettings _settings;
    StudioOptions _options;
    Display _display;
    DrawStats _stats;
};

} // namespace greenhold

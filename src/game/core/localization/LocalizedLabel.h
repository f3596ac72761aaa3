#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

// Keeps the `Text` on its object in the current language while it is enabled. Without a key it leaves the text alone.
class LocalizedLabel : public Component {
public:
    virtual void UpdateLocalization();
    void SetLocalizationKey(TextKey key);
    void CheckContent() const override;

    // Takes the place of "{0}".
    std::string ColorStr;
    // Follows the text after a space, as in "Reward x2".
    std::string AdditionalMultiplier;

protected:
    void OnEnable() override;

    void FollowLanguage(Scope* scope);
    void Write(std::string text) const;
    // Here "{0}" stays as it is unless there is something to put in its place, and braces are not doubled.
    std::string Substituted(const TextKey& key) const;

    TextKey _localizationKey;

    DESCRIBE(LocalizedLabel, (Component), _localizationKey, ColorStr, AdditionalMultiplier);
};

// One bulleted line for each key.
class LocalizedLabelList : public LocalizedLabel {
public:
    void UpdateLocalization() override;

private:
    std::vector<TextKey> _localizationKeyList;

    DESCRIBE(LocalizedLabelList, (LocalizedLabel), _localizationKeyList);
};

// For a text that stands in the world.
class LocalizedLabel3D : public LocalizedLabel {
public:
    void UpdateLocalization() override;

    DESCRIBE(LocalizedLabel3D, (LocalizedLabel));
};

// Writes its text at its start and again a second later, over whatever was written meanwhile. From then on it follows
// the language, enabled or not.
class LocalizedLabel3DWithDelay : public LocalizedLabel3D {
    void OnEnable() override {}
    void OnStart() override { WriteTwice(); }
    Task<> WriteTwice();

    DESCRIBE(LocalizedLabel3DWithDelay, (LocalizedLabel3D));
};

} // namespace greenhold

/*
 * Writes localized texts into the `Text` beside the component, at once and again at each change of
 * language. `FollowLanguage` does both, and the scope that it is given decides how long the label
 * listens. The kinds of label differ in the `UpdateLocalization` that it calls.
 */
#include "game/core/localization/LocalizedLabel.h"

#include "engine/async/Waits.h"
#include "engine/base/Strings.h"
#include "engine/ui/Text.h"

namespace greenhold {

REGISTER(LocalizedLabel);
REGISTER(LocalizedLabelList);
REGISTER(LocalizedLabel3D);
REGISTER(LocalizedLabel3DWithDelay);

void LocalizedLabel::UpdateLocalization() {
    if (_localizationKey.IsEmpty()) return;
    // The argument is passed even when `ColorStr` is empty, so "{0}" then disappears from the
    // text.
    const std::string text = Localize(_localizationKey, ColorStr);
    Write(AdditionalMultiplier.empty() ? text : text + ' ' + AdditionalMultiplier);
}

void LocalizedLabel::SetLocalizationKey(TextKey key) {
    _localizationKey = std::move(key);
    UpdateLocalization();
}

void LocalizedLabel::CheckContent() const {
    Owner().Require<Text>();
}

void LocalizedLabel::OnEnable() {
    FollowLanguage(WhileEnabled());
}

void LocalizedLabel::FollowLanguage(Scope* scope) {
    UpdateLocalization();
    LocalizationStrings::OnLocalizationChanged().Subscribe(scope, [this] { UpdateLocalization(); });
}

void LocalizedLabel::Write(std::string text) const {
    Owner().Require<Text>().SetText(std::move(text));
}

std::string LocalizedLabel::Substituted(const TextKey& key) const {
    return ColorStr.empty() ? Localize(key) : ReplaceAll(Localize(key), "{0}", ColorStr);
}

void LocalizedLabelList::UpdateLocalization() {
    std::string lines;
    for (const TextKey& key : _localizationKeyList) lines += "<sprite index=0>" + Substituted(key) + '\n';
    Write(lines);
}

void LocalizedLabel3D::UpdateLocalization() {
    if (!_localizationKey.IsEmpty()) Write(Substituted(_localizationKey));
}

Task<> LocalizedLabel3DWithDelay::WriteTwice() {
    UpdateLocalization();
    // A language change during this wait is not heard, but the write that follows it uses the
    // language of that moment.
    co_await Delay(1);
    FollowLanguage(this);
}

} // namespace greenhold

#pragma once

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace greenhold {

// A picture with a count, and perhaps a bar.
class CountableControl : public Component {
public:
    void Set(Sprite* icon, std::string count);
    void Set(Sprite* icon, std::string count, float progress);
    void Validate() const;

    Ref<Image> Icon;
    Ref<Text> Label;
    Ref<Graphic> Progress;

    DESCRIBE(CountableControl, (Component), Icon, Label, Progress);
};

// A badge that calls attention to what it sits on.
class NotificationIcon : public Component {
public:
    void Set(bool shown) { Owner().SetActive(shown); }
    void Show() { Set(true); }
    void Hide() { Set(false); }

    DESCRIBE(NotificationIcon, (Component));
};

// The build menu's tooltip.
class CraftBubble : public Component {
public:
    void SetDescriptionText(std::string text) { _descriptionText->SetText(std::move(text)); }
    void Validate() const;

private:
    Ref<Text> _descriptionText;

    DESCRIBE(CraftBubble, (Component), _descriptionText);
};

// Puts a popup on whichever side of its target it fits on screen: above, to the right, below or to the left.
class InfoBox : public Component {
public:
    void PositionPopup();
    void Validate() const;

    Ref<Rect> Target;

private:
    void Place(Vec2 pivot);
    bool IsOnScreen() const;

    Ref<Rect> _popup;
    // In pixels.
    float _margin = 50;

    DESCRIBE(InfoBox, (Component), _popup, Target, _margin);
};

// Keeps a marker on the moving edge of a bar.
class AttacherSlicedFilledImage : public Component {
private:
    void OnUpdate() override;

    Ref<Graphic> _filledImage;
    Ref<Rect> _attacher;

    DESCRIBE(AttacherSlicedFilledImage, (Component), _filledImage, _attacher);
};

} // namespace greenhold

#pragma once

#include "engine/assets/Colour.h"
#include "engine/ui/Rect.h"

namespace greenhold {

class Painter;

// A component of the interface. Its object has a `Rect`, and the canvas above it draws it and finds it under a finger.
// A subclass that overrides `OnCreate` calls this class's too.
class Widget : public Component {
public:
    Rect& GetRect() const;

    // Changes how its object and everything below it is drawn.
    virtual void Affect(Painter&) const {}
    // Never called when nothing is drawn, so no rule may depend on it.
    virtual void Paint(Painter&) {}
    // Where it stops a touch, in the object's space.
    virtual std::optional<Area> TouchArea() const { return std::nullopt; }
    // Whether its rectangle hides, and keeps touches from, whatever sticks out of it.
    virtual bool Clips() const { return false; }

protected:
    void OnCreate() override { GetRect(); }

private:
    mutable Rect* _rect = nullptr;

    DESCRIBE(Widget, (Component));
};

class Mask : public Widget {
public:
    bool Clips() const override { return true; }

    DESCRIBE(Mask, (Widget));
};

// Fades, disables or lets touches through everything below it. Groups inside each other add up.
class CanvasGroup : public Widget {
public:
    // What the groups at and above an object make of it.
    static float AlphaOf(const Object& object);
    static bool AllowsInteraction(const Object& object);
    static bool AllowsTouches(const Object& object);

    void Affect(Painter& painter) const override;

    float Alpha = 1;
    // When false, controls still stop touches but do nothing.
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;
    // While it forbids interaction, the controls in it are grey, as each is while it is not interactable itself.
    bool GreysControls = false;

    DESCRIBE(CanvasGroup, (Widget), Alpha, Interactable, BlocksRaycasts, IgnoreParentGroups, GreysControls);
};

// The way in which a graphic is uncovered as its fill grows.
enum class FillDirection { Right, Left, Up, Down, Clockwise, CounterClockwise };
DESCRIBE_ENUM(FillDirection, Right, Left, Up, Down, Clockwise, CounterClockwise)

// A widget that shows something in a colour: a panel, an image or a text.
class Graphic : public Widget {
public:
    Colour GetColour() const { return _colour; }
    void SetColour(Colour colour) { _colour = colour; }
    float Alpha() const { return _colour.A; }
    void SetAlpha(float alpha) { _colour.A = alpha; }
    // How much of it shows, in 0..1.
    float Fill() const { return Clamp01(_fill); }
    void SetFill(float fill) { _fill = fill; }

    void Paint(Painter& painter) final;
    std::optional<Area> TouchArea() const override;

    FillDirection Fills = FillDirection::Right;
    // The colour at the foot, when it differs from that at the top.
    std::optional<Colour> Gradient;
    bool Greyed = false;
    // Whether it stops touches.
    bool Blocks = false;

protected:
    // The painter already fades by the colour's alpha.
    virtual void PaintInto(Painter& painter, const Area& area) = 0;
    // A graphic with ends of its own is made shorter by its fill, where another is cut off.
    virtual bool Stretches() const { return false; }

private:
    void PaintSector(Painter& painter, const Area& area);

    Colour _colour;
    float _fill = 1;

    DESCRIBE(Graphic, (Widget), _colour, Gradient, Greyed, _fill, Fills, Blocks);
};

} // namespace greenhold

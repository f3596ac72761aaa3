#pragma once

#include <map>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevCheatsDatabase.h"

namespace greenhold {

// Lines its children up from the bottom left, and stacks further rows upwards, beyond its own rectangle.
class RisingRows : public Layout {
public:
    void Arrange(const Area& area) override;
    float PreferredWidth() const override { return 0; }
    float PreferredHeight(float width) const override;
    bool Clips() const override { return !ShowsOverflow; }

    // The children that lie wholly outside its rectangle.
    std::vector<Object*> GetOverflowingElements() const;

    bool ShowsOverflow = false;

private:
    // Measured from the bottom left corner.
    std::vector<Area> Slots(float width) const;

    DESCRIBE(RisingRows, (Layout));
};

// The button of one cheat, with a marker if that is a checkbox.
class CheatButton : public Button {
public:
    void Show(CheatMethodInfo& cheat);
    void Click() override;
    bool IsHeard() const override { return true; }

private:
    // A failure is logged, and leaves a checkbox as it was.
    void ExecuteCheat();
    bool IsCheckBox() const;
    void ColourMarker();

    Ref<Text> _label;
    Ref<Image> _icon;
    Ref<Graphic> _marker;
    Colour _onColour;
    Colour _offColour;

    CheatMethodInfo* _cheat = nullptr;

    DESCRIBE(CheatButton, (Button), _label, _icon, _marker, _onColour, _offColour);
};

// A control for each cheat that suits the developer contexts. The drawer makes a new one each time it opens.
class DevCheatsPanel : public Component {
public:
    RisingRows& Rows() const { return *_rows; }

    Event<> MoreRequested;

private:
    void OnCreate() override;

    void LoadCheats();
    Object& CreateCheatElement(CheatMethodInfo& cheat);

    Ref<RisingRows> _rows;
    Ref<Button> _unfoldButton;
    TemplateOf<CheatButton> _buttonTemplate;

    DevCheatsDatabase* _database = nullptr;
    std::map<const CheatMethodInfo*, Ref<Object>> _elements;

    DESCRIBE(DevCheatsPanel, (Component), _rows, _unfoldButton, _buttonTemplate);
};

} // namespace greenhold

/*
 * Builds the cheat panel from the database and runs a cheat when its button is pressed. The panel
 * makes a control once its cheat first suits the context, then hides or shows that same control as
 * contexts change. Buttons run cheats by id through the global Cheats and keep a checkbox's state
 * in the database entry, so a newly made panel shows it too. RisingRows computes all placement in
 * Slots, which both arranging and measuring use.
 */
#include "game/devtools/DevCheatsPanel.h"

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold {

REGISTER(RisingRows);
REGISTER(CheatButton);
REGISTER(DevCheatsPanel);

void RisingRows::Arrange(const Area& area) {
    const std::vector<Area> slots = Slots(area.Size().x);
    // Slots come in the order of Items(), one for each, so a running index pairs them.
    for (std::size_t index = 0; Rect * item : Items()) item->SetSlot(slots[index++].Moved(area.Min));
}

float RisingRows::PreferredHeight(float width) const {
    float height = 0;
    for (const Area& slot : Slots(width)) height = std::max(height, slot.Max.y);
    return height;
}

std::vector<Object*> RisingRows::GetOverflowingElements() const {
    // The world areas compared below must come from a current layout.
    Rect::RebuildLayout();
    std::vector<Object*> outside;
    for (const Rect* item : Items())
        if (item->WorldArea().Overlap(GetRect().WorldArea()).IsEmpty()) outside.push_back(&item->Owner());
    return outside;
}

std::vector<Area> RisingRows::Slots(float width) const {
    std::vector<Area> slots;
    Vec2 corner{0};
    float top = 0;
    for (const Rect* item : Items()) {
        const Vec2 size = item->SizeIn({width, 0});
        // With width 100, spacing 10 and items of 40 by 20, corners fall at x 0 and 50; the third
        // would end at 140, so it starts a new row at y 30. The test for x above 0 keeps an item
        // wider than the row from leaving an empty row before it.
        if (corner.x > 0 && corner.x + size.x > width) corner = {0, top + Spacing().y};
        slots.push_back({corner, corner + size});
        top = std::max(top, corner.y + size.y);
        corner.x += size.x + Spacing().x;
    }
    return slots;
}

// Must come before any click, since the other methods read _cheat unchecked. The entry has to
// outlive the button.
void CheatButton::Show(CheatMethodInfo& cheat) {
    _cheat = &cheat;
    _icon->SetSprite(cheat.Icon);
    _label->SetText(cheat.Icon ? "" : cheat.Label);
    _marker->Owner().SetActive(IsCheckBox());
    ColourMarker();
}

void CheatButton::Click() {
    Button::Click();
    ExecuteCheat();
}

void CheatButton::ExecuteCheat() {
    try {
        if (!IsCheckBox()) return Global<Cheats>().Run(_cheat->Id);
        // The argument is the state being switched to. The flag flips only after Run returns, so
        // an exception leaves both flag and colour alone.
        Global<Cheats>().Run(_cheat->Id, _cheat->CurrentBoolValue ? "off" : "on");
        _cheat->CurrentBoolValue = !_cheat->CurrentBoolValue;
        ColourMarker();
    } catch (const std::exception& failure) {
        Log::Error("Ошибка выполнения чита {}: {}", _cheat->Label, failure.what());
    }
}

bool CheatButton::IsCheckBox() const {
    return Global<Cheats>().FormOf(_cheat->Id) == CheatForm::Checkbox;
}

void CheatButton::ColourMarker() {
    _marker->SetColour(_cheat->CurrentBoolValue ? _onColour : _offColour);
}

void DevCheatsPanel::OnCreate() {
    _database = Content::Find<DevCheatsDatabase>(DevCheatsDatabase::AssetPath);
    if (!_database) {
        Log::Error("DevCheatsDatabase не найдена.");
        _unfoldButton->Owner().SetActive(false);
        // Leaving here means LoadCheats never runs without a database.
        return;
    }
    LoadCheats();
    _unfoldButton->Clicked.Subscribe(this, [this] { MoreRequested.Raise(); });
    DevContext::Changed().Subscribe(this, &DevCheatsPanel::LoadCheats);
}

void DevCheatsPanel::LoadCheats() {
    for (CheatMethodInfo& cheat : _database->Cheats) {
        // The first lookup adds an empty reference. Keys are addresses of entries, so the list
        // must not be resized while the panel lives.
        Ref<Object>& element = _elements[&cheat];
        if (!cheat.CanShowInCurrentContext()) {
            if (element) element->SetActive(false);
        } else if (!element) {
            element = &CreateCheatElement(cheat);
            element->SetName(cheat.Id);
        } else if (!element->IsActive()) {
            // A control that returns goes to the end of the rows, after those that stayed visible.
            element->SetSiblingIndex(IntMax);
            element->SetActive(true);
        }
    }
}

Object& DevCheatsPanel::CreateCheatElement(CheatMethodInfo& cheat) {
    if (cheat.Element) return Instantiate(*cheat.Element, &_rows->Owner());
    CheatButton& button = Instantiate(_buttonTemplate, &_rows->Owner());
    button.Show(cheat);
    return button.Owner();
}

} // namespace greenhold

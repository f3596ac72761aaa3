#include "engine/ui/Canvas.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/utility/SafeArea.h"
#include "game/devtools/DevCheatsPanel.h"

namespace greenhold {

// The bar along the foot of the screen in developer mode: one button while closed, the cheat panel while open.
// Each scene that has cheats holds one, beside a `CheatObject`.
class DevCheatsRuntimeDrawer : public Component {
public:
    void Inject(SafeAreaBorders& borders) { _borders = &borders; }

private:
    static constexpr float ReferencePanelHeight = 120;

    void OnStart() override {
        _closedBar = _bar->GetRect().GetLengths();
        _closedRadius = _bar->Radius;
        _enableButton->Clicked.Subscribe(this, &DevCheatsRuntimeDrawer::EnableCheats);
        AddCheat(this, "close-cheats", &DevCheatsRuntimeDrawer::DisableCheats);
        if (IsCheats::Opened()) EnableCheats();
    }

    // The border is in pixels, and the window may be resized.
    void OnUpdate() override { _borders->Bottom = ReferencePanelHeight * Canvas::ScaleFactor(); }

    void EnableCheats() {
        _enableButton->Owner().SetActive(false);
        _bar->GetRect().SetLengths({Length(), _closedBar.Y});
        _bar->Radius = 0;
        _panel = &Instantiate(_panelTemplate, &_bar->Owner());
        _panel->MoreRequested.Subscribe(this, &DevCheatsRuntimeDrawer::ShowMore);
    }

    void DisableCheats() {
        if (_panel) Destroy(_panel->Owner());
        _backdrop->Owner().SetActive(false);
        _bar->GetRect().SetLengths(_closedBar);
        _bar->Radius = _closedRadius;
        _enableButton->Owner().SetActive(true);
    }

    // Unfolds or folds the rows that do not fit into the bar.
    void ShowMore() {
        RisingRows& rows = _panel->Rows();
        const std::vector<Object*> overflowing = rows.GetOverflowingElements();
        if (overflowing.empty()) return;

        if (rows.ShowsOverflow) {
            Destroy(*_gap);
        } else {
            _gap = &Instantiate(*_gapTemplate, &rows.Owner());
            _gap->SetSiblingIndex(overflowing.front()->SiblingIndex());
            _backdrop->SetHeight(rows.PreferredHeight(rows.GetRect().Width()) - rows.GetRect().Height() +
                                 rows.Spacing().y);
        }
        rows.ShowsOverflow = !rows.ShowsOverflow;
        _backdrop->Owner().SetActive(rows.ShowsOverflow);
    }

    Ref<Panel> _bar;
    Ref<Button> _enableButton;
    Ref<Rect> _backdrop;
    TemplateOf<DevCheatsPanel> _panelTemplate;
    TemplateOf<Rect> _gapTemplate;

    Lengths _closedBar;
    float _closedRadius = 0;
    SafeAreaBorders* _borders = nullptr;
    Ref<DevCheatsPanel> _panel;
    Ref<Object> _gap;

    DESCRIBE(DevCheatsRuntimeDrawer, (Component), _bar, _enableButton, _backdrop, _panelTemplate, _gapTemplate);
};
REGISTER(DevCheatsRuntimeDrawer);

} // namespace greenhold

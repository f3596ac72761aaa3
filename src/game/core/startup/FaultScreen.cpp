#include "game/core/startup/FaultScreen.h"

#include <algorithm>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace greenhold {
namespace {

constexpr auto Path = "templates/core/fault-screen";

// Written out in full, as the palette and the shared templates may be among what is broken.
constexpr auto Screen = R"(
name: FaultScreen
layer: UI
Canvas: {order: 32000}
Panel: {colour: "#14181F"}
children:
  Heading:
    Rect: {anchor: top, at: [0, -160], size: [960, 120]}
    Text: {text: "The game cannot start", size: 64, colour: "#F2C46B", outline: 0}
  Fault:
    Rect: {inset: [70, 320, 70, 160]}
    Text: {size: 40, colour: "#E8E2D4", outline: 0, weight: Bold, align: top, shrink: true}
)";

} // namespace

void ShowFaultScreen(const std::string& fault) {
    Log::Error("{}", fault);
    // The first fault is the one to read: the screen, once up, stays among the persistent scene's own objects.
    Object& persistent = Global<World>().PersistentScene().Root();
    const auto isScreen = [](const Object* each) { return each->Name() == "FaultScreen"; };
    if (std::ranges::any_of(persistent.Children(), isScreen)) return;
    Global<Content>().AddText(Path, Screen);
    Object& screen = Instantiate(Content::Load<Template>(Path), &persistent);
    screen.Find("Fault")->Require<Text>().SetText(fault);
}

} // namespace greenhold

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"

namespace greenhold {

// Keeps a label that is sized by its text from pushing its neighbours out of a layout.
class LayoutTextStabilizer : public Component {
public:
    void CheckContent() const override { Owner().Require<Text>(); }

private:
    void OnStart() override { LimitWidth(); }

    Task<> LimitWidth() {
        co_await EndOfFrame();
        const auto& text = Owner().Require<Text>();
        const float width = text.PreferredWidth();
        Log::Info("SIZE:({}, {})", width, text.PreferredHeight(width));
        if (width > _maxWidth) text.GetRect().SetWidth(_maxWidth);
    }

    float _maxWidth = FloatMax;

    DESCRIBE(LayoutTextStabilizer, (Component), _maxWidth);
};
REGISTER(LayoutTextStabilizer);

} // namespace greenhold

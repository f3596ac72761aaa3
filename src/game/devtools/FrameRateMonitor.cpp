#include "engine/base/Time.h"
#include "engine/ui/Text.h"

namespace greenhold {

// Shows the frames per second and the slowest frame of each period. It lasts for the run, in developer mode only.
class FrameRateMonitor : public Component {
private:
    void OnUpdate() override {
        ++_frames;
        _elapsed += Time::UnscaledDelta();
        _slowest = std::max(_slowest, Time::UnscaledDelta());
        if (_elapsed < _period) return;

        _label->SetText("{0} fps  {1} ms", RoundToInt(static_cast<float>(_frames) / _elapsed),
                        RoundToInt(_slowest * 1000));
        _frames = 0;
        _elapsed = _slowest = 0;
    }

    Ref<Text> _label;
    float _period = 0.5f;

    int _frames = 0;
    float _elapsed = 0;
    float _slowest = 0;

    DESCRIBE(FrameRateMonitor, (Component), _label, _period);
};
REGISTER(FrameRateMonitor);

} // namespace greenhold

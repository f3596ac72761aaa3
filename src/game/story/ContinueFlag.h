#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace greenhold {

// What a waiting region of a cutscene asks before the story goes on. The region makes it active while it plays, and
// clears `Flag` when it is left. Every kind is also met by the S key while it is active, for the developer.
class ContinueFlag : public Component {
public:
    bool IsActive() const { return _isActive; }
    void SetActive(bool active);

    bool Flag = false;

protected:
    virtual void OnActiveChanged(bool) {}
    // Once a frame, whether active or not.
    virtual void Check() {}
    static bool IsTapped();

private:
    void OnUpdate() override;

    bool _isActive = false;

    DESCRIBE(ContinueFlag, (Component));
};

// Goes on only by the developer's key: a region that plays through.
class DummyContinueFlag : public ContinueFlag {
    DESCRIBE(DummyContinueFlag, (ContinueFlag));
};

// A tap or a click anywhere that begins while it is active.
class TapToSkip : public ContinueFlag {
private:
    void Check() override;

    DESCRIBE(TapToSkip, (ContinueFlag));
};

// A button of the interface, with a hint shown while it is active; it goes on by itself once its time is up.
class TapToSkipOverUI : public ContinueFlag, public IButtonListener {
public:
    // Bound to the on-screen button, which names it among its listeners.
    void Click() { Flag = true; }
    void OnButtonClicked() override { Click(); }

    float Timeout = 10;

private:
    void OnActiveChanged(bool active) override;
    // The timeout runs from the first activation, whether the region is still active or not.
    void Check() override;

    Ref<Object> _tutorial;
    bool _isTimeUp = false;
    Scope _timeout{this};

    DESCRIBE(TapToSkipOverUI, (ContinueFlag), Timeout, _tutorial);
};

} // namespace greenhold

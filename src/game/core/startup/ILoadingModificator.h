#pragma once

namespace greenhold {

// One start-up step. The steps run side by side, and the game goes on once each is ready or has failed.
class ILoadingModificator {
public:
    virtual ~ILoadingModificator() = default;
    // Returns at once.
    virtual void RunProcess() = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsError() const = 0;
};

} // namespace greenhold

#pragma once

namespace greenhold::settlement {

// A survivor who also fights: while it squares up to strike, its own clips hold the body.
class IFightPose {
public:
    virtual ~IFightPose() = default;

    virtual bool IsInFightPose() const = 0;
};

} // namespace greenhold::settlement

#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// The quest items that levels of the road hand out.
enum class SpecialPartType {
    None,
    Bus,
    RobotEye,
    Roulette,
    Pickaxe,
    Keys,
    Hat,
    BottleOpener,
    Battery,
    Bank,
    Horns,
    Protocol,
    Post,
    XRay,
    Debts,
    Coupon,
    Reactor,
    CarFull
};
DESCRIBE_ENUM(SpecialPartType, None, Bus, RobotEye, Roulette, Pickaxe, Keys, Hat, BottleOpener, Battery, Bank, Horns,
              Protocol, Post, XRay, Debts, Coupon, Reactor, CarFull);

} // namespace greenhold

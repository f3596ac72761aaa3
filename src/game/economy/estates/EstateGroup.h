#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// The names are also formula arguments, and the first part of each estate's name and save key.
enum class EstateGroup {
    NONE = 0,
    AXE = 1,
    PICKAXE = 2,
    BRIGE = 3,
    CAMPFIRE = 4,
    CLEAR_EXPEDITION = 5,
    CROWBAR = 6,
    GEC = 7,
    HOUSE_1 = 8,
    HOUSE_3 = 9,
    HOUSE_4 = 10,
    IRON_STORAGE = 11,
    JERRICAN = 12,
    LAMBER_MILL = 13,
    RADIO_TOWER = 14,
    STONE_STORAGE = 15,
    TAP_TOOLS = 16,
    TRANSPORT_PART = 17,
    WATCH_TOWER_1 = 18,
    WATCH_TOWER_2 = 19,
    WATCH_TOWER_3 = 20,
    WATCH_TOWER_4 = 21,
    WATER_PURIFICATION = 22,
    WOOD_STORAGE = 23,
    WORK_BENCH = 24,
    GATE = 25,
    HOUSE_2 = 26,
    RESPIRATOR = 27,
    WATCH_TOWER_5 = 28,
    BACKPACK = 29,
    SAWMILL = 30,
    BRICKMILL = 31,
    CATAPULT_1 = 32,
    CATAPULT_2 = 33,
};
DESCRIBE_ENUM(EstateGroup, NONE, AXE, PICKAXE, BRIGE, CAMPFIRE, CLEAR_EXPEDITION, CROWBAR, GEC, HOUSE_1, HOUSE_3,
              HOUSE_4, IRON_STORAGE, JERRICAN, LAMBER_MILL, RADIO_TOWER, STONE_STORAGE, TAP_TOOLS, TRANSPORT_PART,
              WATCH_TOWER_1, WATCH_TOWER_2, WATCH_TOWER_3, WATCH_TOWER_4, WATER_PURIFICATION, WOOD_STORAGE, WORK_BENCH,
              GATE, HOUSE_2, RESPIRATOR, WATCH_TOWER_5, BACKPACK, SAWMILL, BRICKMILL, CATAPULT_1, CATAPULT_2);

// A group that no code names is content alone: its name in `kinds/estate-groups`, and its rows, place and look.
template <>
struct OpenEnum<EstateGroup> {
    static constexpr std::string_view Folder = "kinds/estate-groups";
    static constexpr EstateGroup ValueAt(int index) { return static_cast<EstateGroup>(100 + index); }
};

constexpr bool IsTower(EstateGroup group) {
    return (group >= EstateGroup::WATCH_TOWER_1 && group <= EstateGroup::WATCH_TOWER_4) ||
           group == EstateGroup::WATCH_TOWER_5;
}

} // namespace greenhold

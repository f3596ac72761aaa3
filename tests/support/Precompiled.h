#pragma once

// What the tests read once, before each batch of them: the libraries' headers, the fixtures and the game's headers that
// most tests include. A batch of tests spends most of its time reading headers, as the tests are compiled without
// optimisation.

#include "engine/base/Precompiled.h"

#include <gmock/gmock.h>

#include "engine/assets/Content.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "support/TownTest.h"

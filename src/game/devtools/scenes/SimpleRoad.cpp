/*
 * Sets up a test scene with a free camera and a row of tiles that can be put in order. The
 * installer binds the pan input and the camera, and the keyboard component receives that camera by
 * injection and initialises it when it starts. The road component works on one list, `_tiles`:
 * sorting rewrites it, while numbering and drawing read it, so a tile's number is its index plus
 * one. The battle level asset at the end holds data alone and takes no part in this.
 */
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/di/Context.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorShapes.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/devtools/scenes/DebugDrawing.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"

namespace greenhold {

// The test scene's free camera: the settlement's, dragged with a glide inside its bounds and pinched, which may be
// initialised by its container and again by the test; the second time does nothing, as its gestures are taken.
class SimpleCamera : public CameraController {
public:
    void Initialize() override {
        // The exchange sets the flag and returns its old value in one step, so the first call
        // reads false and goes on. The flag is already up while the base initialises, so a call
        // made from inside it would return as well.
        if (std::exchange(_isInitialised, true)) return;
        CameraController::Initialize();
    }

private:
    bool _isInitialised = false;

    DESCRIBE(SimpleCamera, (CameraController));
};
REGISTER(SimpleCamera);

// The simple road's scene: its pan input and its camera.
class SimpleLevelInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<PanGestureInput>();
        // The camera is optional: without one the scene still gets its pan input.
        if (_simpleCamera) container.BindInstance(*_simpleCamera);
    }

private:
    Ref<SimpleCamera> _simpleCamera;

    DESCRIBE(SimpleLevelInstaller, (Installer), _simpleCamera);
};
REGISTER(SimpleLevelInstaller);

// Drives the simple camera from the keyboard: Space shakes it, L looks at a random point near the middle.
class SimpleCameraTest : public Component {
public:
    // Taken as a pointer, so that a missing camera arrives as null; `OnStart` reports that and
    // `OnUpdate` then ignores the keys.
    void Inject(SimpleCamera* camera) { _camera = camera; }

private:
    void OnStart() override {
        if (!_camera) {
            Log::Error("SimpleCamera injection failed!");
            return;
        }
        _camera->Initialize();
        Log::Info("SimpleCamera successfully injected and initialized!");
        Log::Info("Current camera scale: {}", _camera->CurrentScale());
    }
    void OnUpdate() override {
        if (!_camera) return;
        const Input& input = Global<Input>();
        if (input.WasPressed(Key::Space)) {
            _camera->ShakeCamera(1, 0.5f);
            Log::Info("Camera shake triggered!");
        }
        if (input.WasPressed(Key{'l'})) {
            // The point lies at height zero, with x and z each drawn on their own from -10 to 10.
            const Vec3 point(Random::Range(-10.f, 10.f), 0, Random::Range(-10.f, 10.f));
            _camera->LookAt(point, 1);
            Log::Info("Camera looking at: ({}, {}, {})", point.x, point.y, point.z);
        }
    }

    SimpleCamera* _camera = nullptr;

    DESCRIBE(SimpleCameraTest, (Component));
};
REGISTER(SimpleCameraTest);

// A row of level tiles numbered in the world. O orders them into a chain from the start tile, each next the nearest
// of the rest; V draws that order, X takes the drawing away.
class SimpleLevelRoad : public Component {
public:
    void SortTiles();
    void VisualizeTileOrder();
    void ClearVisualization();
    const std::vector<Ref<Object>>& Tiles() const { return _tiles; }

private:
    void OnStart() override { PlaceAllText(); }
    void OnUpdate() override {
        const Input& input = Global<Input>();
        if (input.WasPressed(Key{'o'})) SortTiles();
        if (input.WasPressed(Key{'v'})) VisualizeTileOrder();
        if (input.WasPressed(Key{'x'})) ClearVisualization();
    }
    void PlaceAllText();
    Object& Label(Object& parent, int number, Vec3 at, bool isOrder);

    Ref<Object> _startTile;
    std::vector<Ref<Object>> _tiles;
    // When set, the numbers are turned 90 degrees about x instead of taking the camera's rotation.
    bool _tileNumberLookTop = false;
    TemplateOf<Text> _numberTemplate;
    Ref<DebugDrawing> _drawing;

    // The parent of the level numbers, made at run time and kept so that the next `PlaceAllText`
    // can remove the whole set at once.
    Ref<Object> _numbers;

    DESCRIBE(SimpleLevelRoad, (Component), _startTile, _tiles, _tileNumberLookTop, _numberTemplate, _drawing);
};
REGISTER(SimpleLevelRoad);

namespace {

constexpr Colour OrderColour{1, 0, 0, 1};
constexpr Colour ChainColour{1, 0.92156863f, 0.015686275f, 1};
constexpr float NumberHeight = 0.75f;

} // namespace

// The rotation is copied when the label is made, and nothing in this class turns it again if the
// camera moves. With no main camera the label takes the same turn as with `_tileNumberLookTop`.
Object& SimpleLevelRoad::Label(Object& parent, int number, Vec3 at, bool isOrder) {
    Text& label = Instantiate(_numberTemplate, &parent);
    label.SetText(std::to_string(number));
    if (isOrder) label.SetColour(OrderColour);
    label.Owner().SetPosition(at);
    const Camera* camera = Camera::Main();
    label.Owner().SetRotation(_tileNumberLookTop || !camera ? Euler({90, 0, 0}) : camera->Owner().Rotation());
    return label.Owner();
}

void SimpleLevelRoad::PlaceAllText() {
    // Sorting calls this again, so the old numbers go first; otherwise both sets would stand over
    // the tiles.
    if (_numbers) Destroy(*_numbers);
    Object& numbers = Object::Create("Levels Numbers", &Owner());
    _numbers = numbers;
    const Camera* camera = Camera::Main();
    const Vec3 towardsCamera = camera ? camera->Owner().Rotation() * Vec3(0, 0, -1) * 4.f : Vec3(0);
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        // An empty slot gets no label but still uses up its number: a tile, a gap and a tile are
        // labelled 1 and 3.
        if (!_tiles[i]) continue;
        Vec3 at = _tiles[i]->Position() + Vec3(0, NumberHeight, 0) + towardsCamera;
        // Overwrites the height after the shift towards the camera, so just the shift's x and z
        // remain and the numbers share one height whatever their tiles have.
        at.y = NumberHeight;
        Label(numbers, static_cast<int>(i) + 1, at, false).SetName("Level");
    }
}

void SimpleLevelRoad::SortTiles() {
    if (!_startTile || _tiles.empty()) {
        Log::Warning("SimpleLevelRoad: Start tile or tiles array is null/empty!");
        return;
    }
    // The start tile leads the chain even if `_tiles` does not contain it.
    std::vector<Ref<Object>> ordered{_startTile};
    std::vector<Ref<Object>> remaining;
    // Empty slots are dropped here, and the start tile is left out so that it does not appear
    // twice.
    for (const Ref<Object>& tile : _tiles)
        if (tile && tile.Get() != _startTile.Get()) remaining.push_back(tile);
    Ref<Object> current = _startTile;
    // Distance is measured from the tile placed last, not from the start. With the start at x = 0
    // and tiles at 2, -3 and 6, it takes 2, then 6 (4 away, against 5 for -3), then -3.
    while (!remaining.empty()) {
        auto nearest = remaining.end();
        float best = std::numeric_limits<float>::max();
        for (auto each = remaining.begin(); each != remaining.end(); ++each) {
            const float distance = glm::distance((*each)->Position(), current->Position());
            // The strict comparison gives a tie to the tile that comes first in the list.
            if (distance < best) {
                best = distance;
                nearest = each;
            }
        }
        // A distance that is not a number never compares as less, so nothing may have been chosen.
        // Taking the first tile keeps `erase` off the end iterator and lets the loop finish.
        if (nearest == remaining.end()) nearest = remaining.begin();
        current = *nearest;
        ordered.push_back(current);
        remaining.erase(nearest);
    }
    _tiles = std::move(ordered);
    Log::Info("SimpleLevelRoad: Sorted {} tiles starting from {}", _tiles.size(), _startTile->Name());
    // The indices have changed, so the numbers must be made anew.
    PlaceAllText();
}

void SimpleLevelRoad::VisualizeTileOrder() {
    if (_tiles.empty()) {
        Log::Warning("SimpleLevelRoad: No tiles to visualize!");
        return;
    }
    _drawing->Clear();
    // The root hangs under the drawing's owner, whose child count is what `ClearVisualization`
    // checks.
    Object& root = Object::Create("Tile Order Visualization", &_drawing->Owner());
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        if (!_tiles[i]) continue;
        Label(root, static_cast<int>(i) + 1, _tiles[i]->Position() + Vec3(0, 2, 0), true)
            .SetName(fmt::format("Order_{}", i + 1));
        // The last tile has no line after it, and an empty slot breaks the chain on both sides
        // rather than being bridged.
        if (i + 1 < _tiles.size() && _tiles[i + 1])
            _drawing->Line(_tiles[i]->Position(), _tiles[i + 1]->Position(), ChainColour, 0.1f);
    }
    Log::Info("SimpleLevelRoad: Visualized order of {} tiles", _tiles.size());
}

void SimpleLevelRoad::ClearVisualization() {
    if (_drawing->Owner().ChildCount() == 0) {
        Log::Info("SimpleLevelRoad: No visualization to clear");
        return;
    }
    _drawing->Clear();
    Log::Info("SimpleLevelRoad: Cleared tile order visualization");
}

// A battle level of the simple road's tooling: its gates, barrels and enemies, and nothing that they do.
struct SimpleBattleLevel : Asset {
    std::vector<battle::GateItem> Gates;
    std::vector<battle::BarrelItem> Barrels;
    std::vector<battle::EnemyItem> Enemies;

    DESCRIBE(SimpleBattleLevel, (Asset), Gates, Barrels, Enemies);
};
REGISTER(SimpleBattleLevel);

} // namespace greenhold

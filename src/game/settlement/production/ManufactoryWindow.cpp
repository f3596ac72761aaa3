/*
 * Shows one bench of a mill at a time, with the mill's workers, supplies and production time, and
 * takes gems for the bench's upgrade. `LoadResources` picks the bench, subscribes to the workers
 * and the gems within `_open`, and draws everything through `UpdateStats`. A click pays the mill
 * at once; the tween after it only counts the numbers up, and its end redraws and may move on to
 * another bench. `UnloadResources` ends the subscriptions and gives the blinking meshes their own
 * emission back.
 */
#include "game/settlement/production/ManufactoryWindow.h"

#include "engine/di/Container.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/production/AddWorkerComponent.h"
#include "game/settlement/production/ManufactoryBuilding.h"

namespace greenhold::settlement {
namespace {

constexpr float InvestmentSeconds = 0.4f;
constexpr float BlinkSeconds = 1.5f;
constexpr float BlinkPeak = 2.5f;

// What lies on a bench or under it is no part of it.
bool Blinks(const Object& part) {
    // Found anywhere in the name, with case: "Wood_2" is left out of the blinking, while "wood" is
    // not.
    const auto named = [&](std::string_view word) { return part.Name().find(word) != std::string::npos; };
    return !named("Wood") && !named("Shadow") && !named("Stone_1");
}

void ShowSeconds(Text& label, float seconds) {
    label.SetText("{} {}", LocalizedDecimal(seconds, 1), Localize("time_s"));
}

} // namespace

std::shared_ptr<WindowContent> SawmillContentProvider::GetContent() {
    auto content = std::make_shared<SawmillWindowContent>();
    content->Building = Owner().GetInParents<BuildingPlace>();
    // Passed on unchecked: `LoadResources` replaces an index that is negative or belongs to a
    // closed bench.
    content->BenchIndex = _benchIndex;
    return content;
}

bool SawmillContentProvider::CanOpen() const {
    const BuildingPlace* place = Owner().GetInParents<BuildingPlace>();
    const ManufactoryBuilding* mill = place ? place->Owner().GetInChildren<ManufactoryBuilding>() : nullptr;
    return mill && mill->Level() > 0;
}

std::optional<WindowKey> SawmillContentProvider::Window() const {
    const BuildingPlace* place = Owner().GetInParents<BuildingPlace>();
    const ManufactoryBuilding* mill = place ? place->Owner().GetInChildren<ManufactoryBuilding>() : nullptr;
    // The key comes from the mill's settings, so the same provider can open different windows for
    // different mills.
    return mill ? std::optional(mill->Settings().Window) : std::nullopt;
}

void ManufactoryWindow::Inject(Container& container, Storages& storages, const SuppliesSettings& suppliesSettings) {
    // This class's `Inject` hides the one of the base, so the base's is called here explicitly,
    // with the container supplying its arguments.
    container.Call(static_cast<BuildingWindow&>(*this), &BuildingWindow::Inject);
    _gems = &storages[SupplyType::Gems];
    _suppliesSettings = &suppliesSettings;
    _upgradeBenchButton->Clicked.Subscribe(this, &ManufactoryWindow::OnUpgradeBenchClick);
}

Task<> ManufactoryWindow::LoadResources(Scope* operation) {
    co_await BuildingWindow::LoadResources(operation);
    _sawmill = Target().Owner().GetInChildren<ManufactoryBuilding>();
    const auto* content = Content<SawmillWindowContent>();
    const bool isBuilt = content && content->BenchIndex >= 0 && content->BenchIndex < _sawmill->MaxWorkers();
    // Chosen before the subscriptions below, because `UpdateStats` reads it. With 2 open benches,
    // a request for index 3 falls back to the lowest built one.
    _benchIndex = isBuilt ? content->BenchIndex : GetBuiltBenchIndexWithMinimalLevel();

    // Ends what an earlier opening subscribed, so that one change doesn't redraw twice.
    _open.CancelWork();
    _addWorkerComponent->Set(*_sawmill);
    _sawmill->Workers.SubscribeForEach(&_open, [this](Survivor*) { UpdateStats(); });
    _sawmill->Workers.SubscribeRemove(&_open, [this](Survivor*) { UpdateStats(); });
    _gems->Changed.Subscribe(&_open, [this] { UpdatePrice(); });
    UpdateStats();
    HighlightSaw();
    UpdateBuildingType();
}

void ManufactoryWindow::UnloadResources() {
    BuildingWindow::UnloadResources();
    // An investment still counting up ends here too. Only its display is cut short, as the gems
    // were paid at the click.
    _open.CancelWork();
    TurnOffHighlight();
    _addWorkerComponent->Dispose();
}

int ManufactoryWindow::GetBuiltBenchIndexWithMinimalLevel() const {
    const auto first = _sawmill->BenchLevels().begin();
    // Closed benches are kept out of the search, or their level 0 could win. Among equals the
    // first is taken: levels 2, 1, 1 give index 1.
    return static_cast<int>(std::min_element(first, first + _sawmill->MaxWorkers()) - first);
}

int ManufactoryWindow::GetUpgradeAvailableInvestment() const {
    // With 40 gems missing and 25 in storage this is 25, so a price can be paid in parts. It stays
    // within the missing sum because the mill keeps nothing above the price. The button shows this
    // same number.
    return std::min(_sawmill->GetUpgradePrice(_benchIndex), _gems->CountFolded());
}

void ManufactoryWindow::UpdateStats() {
    const int workers = _sawmill->Workers.Count();
    _rawCount->SetText("{}", workers * _sawmill->GetRawCount(_benchIndex));
    _resultCount->SetText("{}", workers);
    UpdateProductionTime();

    const int level = _sawmill->BenchLevels()[_benchIndex];
    ShowSeconds(*_conveyorSpeedTime, _sawmill->Settings().Levels[level].BaseTime);
    // Levels count from 0 in the table and from 1 on the screen.
    _conveyorLevel->SetText(Localize("level_short", level + 1));
    const auto& pictures = _sawmill->Settings().BenchPictures;
    if (level < std::ssize(pictures))
        _conveyorImage->SetSprite(pictures[level]);
    else
        Log::Warning("benchLevel={} outrange benchPictures (length={})", level, pictures.size());

    const bool canUpgrade = _sawmill->CanUpgradeBench(_benchIndex);
    // The button with its bar and the lock exclude each other, so each state fills in only the
    // texts it shows.
    _upgradeBenchButton->Owner().SetActive(canUpgrade);
    _investmentBarContainer->SetActive(canUpgrade);
    _levelLockedButton->SetActive(!canUpgrade);
    if (canUpgrade) {
        UpdatePrice();
        ShowInvestment(_sawmill->InvestedToNextBench()[_benchIndex], _sawmill->GetFullUpgradePrice(_benchIndex));
    } else {
        _levelLockedLabel->SetText(
            Localize(_sawmill->Settings().LockedKey.Key, _sawmill->GetNextBuildingLevelToUpgradeBench(_benchIndex)));
    }
}

void ManufactoryWindow::UpdateProductionTime() {
    const int benches = _sawmill->MaxWorkers();
    float sum = 0;
    for (int i = 0; i < benches; ++i)
        sum += _sawmill->WorkFactor(i) * _sawmill->Settings().Levels[_sawmill->BenchLevels()[i]].BaseTime;
    // An average over the open benches: 10 and 6 seconds show as 8. With none open there is
    // nothing to divide by, hence the 0.
    ShowSeconds(*_time, benches == 0 ? 0 : sum / static_cast<float>(benches));
}

void ManufactoryWindow::UpdateBuildingType() {
    const auto show = [this](SupplyType type, Text& name, Image& icon) {
        // The text key is built from the enum's name, so renaming a supply type also changes the
        // key that is looked up.
        name.SetText(Localize(fmt::format("Supply_{}", EnumName(type))));
        icon.SetSprite(_suppliesSettings->GetIcon(type));
    };
    _buildingName->SetText(Localize(_sawmill->Owner().Name()));
    show(_sawmill->Settings().Consume, *_consumeName, *_consumeTypeIcon);
    show(_sawmill->Settings().Produce, *_produceName, *_produceTypeIcon);
}

void ManufactoryWindow::UpdatePrice() {
    _upgradeBenchPrice->SetText("{}", GetUpgradeAvailableInvestment());
}

void ManufactoryWindow::ShowInvestment(int invested, int fullPrice) {
    _investmentLabel->SetText("{}/{}", invested, fullPrice);
    // Turned into floats first, since whole numbers would give 0 for anything short of the full
    // price; 30 of 120 fills a quarter.
    _investmentBar->SetFill(static_cast<float>(invested) / static_cast<float>(fullPrice));
}

void ManufactoryWindow::OnUpgradeBenchClick() {
    // Clicks are ignored while the numbers still run, so one payment is shown to its end before
    // the next begins.
    if (_investmentTween.IsPlaying()) return;
    // The sum and the price are read before the payment, which may clear the one and change the
    // other. With 60 of 100 paid and 40 gems added, the bar still runs from 60 to 100 out of 100,
    // though the mill already holds 0 towards the next level.
    const int invested = _sawmill->InvestedToNextBench()[_benchIndex];
    const int gems = GetUpgradeAvailableInvestment();
    const int fullPrice = _sawmill->GetFullUpgradePrice(_benchIndex);
    _sawmill->InvestToUpgrade(_benchIndex, gems);

    const auto show = [this, fullPrice](float shown) { ShowInvestment(RoundToInt(shown), fullPrice); };
    _investmentTween = Tween::Between(&_open, static_cast<float>(invested), static_cast<float>(invested + gems),
                                      InvestmentSeconds, show);
    _investmentTween.OnComplete([this] {
        UpdateStats();
        // The window stays on this bench as long as it can be raised further.
        if (!_sawmill->CanUpgradeBench(_benchIndex)) TryShowNextBench();
    });
}

void ManufactoryWindow::TryShowNextBench() {
    const int benches = _sawmill->MaxWorkers();
    // From bench 1 of 3 the order is 2, 0, 1. If none can be upgraded, the last step returns to
    // the bench shown before. With no benches the loop doesn't run, so the remainder never divides
    // by 0.
    for (int step = 0; step < benches; ++step) {
        _benchIndex = (_benchIndex + 1) % benches;
        if (_sawmill->CanUpgradeBench(_benchIndex)) break;
    }
    UpdateStats();
    HighlightSaw();
}

void ManufactoryWindow::HighlightSaw() {
    // The former meshes get their emission back before new ones are recorded; otherwise a
    // brightened value could be stored as a mesh's own.
    TurnOffHighlight();
    for (Renderer* mesh : _sawmill->Slot(_benchIndex).GetAllInChildren<Renderer>())
        if (Blinks(mesh->Owner())) _highlightMeshes.push_back({mesh, mesh->Emission});

    // Each step multiplies the recorded emission and not the current one, so the brightness
    // doesn't build up. It rises to 2.5 times in 1.5 seconds and returns in as many. A mesh may be
    // gone by then, because an upgrade destroys the bench's model.
    const auto shine = [this](float factor) {
        for (const auto& [mesh, base] : _highlightMeshes)
            if (mesh) mesh->Emission = {base.R * factor, base.G * factor, base.B * factor, base.A};
    };
    _blinkTween = Tween::Between(&_open, 1.f, BlinkPeak, BlinkSeconds, shine).Loops(Tween::Forever, Loop::Yoyo);
}

void ManufactoryWindow::TurnOffHighlight() {
    // Killed first, so that it can't brighten a mesh again after the reset. The list is emptied as
    // it is read, and a second call finds nothing to do.
    _blinkTween.Kill();
    for (const auto& [mesh, base] : std::exchange(_highlightMeshes, {}))
        if (mesh) mesh->Emission = base;
}

REGISTER(ManufactoryWindow);
REGISTER(SawmillContentProvider);

} // namespace greenhold::settlement

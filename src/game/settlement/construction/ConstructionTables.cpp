/*
 * Shows, above a construction site, either the supplies still to come or the progress of the work.
 * The dispatcher listens to the site: a change of state hides both tables and then shows at most
 * one, and a change of time moves the bar. The tables read nothing from the site themselves, but
 * the gathering rows follow their storages until the table is hidden. The installer binds both
 * tables and has the dispatcher made at once.
 */
#include "engine/di/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/utility/Objects.h"
#include "game/core/utility/TemplatePool.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/widgets/Displays.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

// Nothing to do is all done.
float ShareDone(float done, float whole) {
    // The check also keeps zero out of the division. 3 of 12 gives 0.25.
    return whole > 0 ? done / whole : 1;
}

// What floats over the site, beside a `ToWorldAttacher`.
class SiteTable : public Component {
public:
    void CheckContent() const override {
        Owner().Require<ToWorldAttacher>();
        if (!_craftIcon) throw Error("it needs a craftIcon");
    }

    void Show(Vec3 position, Sprite* icon) {
        // The position and the icon are set before the object is activated, so a hidden table does
        // not appear with those of its last site.
        Owner().Require<ToWorldAttacher>().AttachedPosition = position;
        _craftIcon->SetSprite(icon);
        Owner().SetActive(true);
    }

    void Hide() { Owner().SetActive(false); }

private:
    Ref<Image> _craftIcon;

    DESCRIBE(SiteTable, (Component), _craftIcon);
};

// A row for each supply: how much has come, of how much.
class GatheringTable : public SiteTable {
public:
    void Inject(const SuppliesSettings& suppliesSettings) { _suppliesSettings = &suppliesSettings; }

    void Show(const ConstructionSite::SiteStorages& storages, Vec3 position, Sprite* icon) {
        // Gives back the rows of an earlier showing, so that showing twice does not double them.
        Hide();
        SiteTable::Show(position, icon);
        for (const auto& [type, storage] : storages) {
            const Ref<CountableControl> row = _rows.emplace_back(_pool->Take());
            // The pool hands out used rows, whose old places mean nothing here. Moving each one to
            // the end makes the rows follow the order of the storages.
            row->Owner().SetSiblingIndex(IntMax);
            Fill(*row, *storage);
            // The subscription lasts while the table is enabled. Hide deactivates the table before
            // it returns the rows, so a row given to another supply is no longer written to by
            // this one.
            storage->Changed.Subscribe(WhileEnabled(), [this, row](ISuppliesSource& source) { Fill(*row, source); });
        }
    }

    // Not virtual, like Show: it must be called on a GatheringTable, since through a SiteTable the
    // rows would stay out of the pool.
    void Hide() {
        SiteTable::Hide();
        // The list is emptied as it is read, so a second Hide returns no row twice. With no rows
        // the pool is not touched at all, even if OnCreate has yet to make it.
        for (const Ref<CountableControl>& row : std::exchange(_rows, {})) _pool->Return(row);
    }

private:
    void OnCreate() override { _pool = MakeTemplatePool(_itemPrefab, *_itemsContainer); }

    void Fill(CountableControl& row, const ISuppliesSource& source) const {
        // A count of 12 with a capacity of 10 reads "10/10" with a full bar. A capacity of 0 reads
        // "0/0", also full.
        const int shown = Clamp(source.Count(), 0, source.Capacity());
        row.Set(_suppliesSettings->GetIcon(source.Type()), fmt::format("{}/{}", shown, source.Capacity()),
                ShareDone(static_cast<float>(shown), static_cast<float>(source.Capacity())));
    }

    TemplateOf<CountableControl> _itemPrefab;
    Ref<Object> _itemsContainer;
    const SuppliesSettings* _suppliesSettings = nullptr;
    std::optional<CallbackPool<Ref<CountableControl>>> _pool;
    std::vector<Ref<CountableControl>> _rows;

    DESCRIBE(GatheringTable, (SiteTable), _itemPrefab, _itemsContainer);
};

// A bar, and the seconds of work that are left.
class BuildingTable : public SiteTable {
public:
    void SetProgress(float progress, float remainingSeconds) {
        _progressBar->SetFill(progress);
        // Rounded up, so 0.2 s left still reads "1s" and "0s" means that no time remains.
        _buildingTimer->SetText("{0}s", CeilToInt(remainingSeconds));
    }

private:
    Ref<Graphic> _progressBar;
    Ref<Text> _buildingTimer;

    DESCRIBE(BuildingTable, (SiteTable), _progressBar, _buildingTimer);
};

// Shows the table that goes with the site's state. Owned by the settlement's context.
class ConstructionSiteUIDispatcher : public Service {
public:
    ConstructionSiteUIDispatcher(ConstructionSite& site, const LevelEstates& estates, GatheringTable& gatheringTable,
                                 BuildingTable& buildingTable)
        : _site(site), _estates(estates), _gatheringTable(gatheringTable), _buildingTable(buildingTable) {
        site.StateChanged.Subscribe(this, &ConstructionSiteUIDispatcher::OnStateChanged);
        site.TimeUpdated.Subscribe(this, &ConstructionSiteUIDispatcher::OnTimeUpdated);
    }

private:
    void OnStateChanged(ConstructionState state) {
        // Both go first, so a state other than the two below leaves nothing on screen.
        _gatheringTable.Hide();
        _buildingTable.Hide();
        const ConstructionSiteView* view = _site.CurrentSiteView();
        // The lines below use the site's target unchecked: a site that has a view must have a
        // target too.
        if (!view) return;

        const Vec3 position = AddY(view->Owner().Position(), view->Height());
        Sprite* icon = _estates.Icon(*_site.Target()->Estate);
        if (state == ConstructionState::Delivering) {
            _gatheringTable.Show(_site.Storages(), position, icon);
        } else if (state == ConstructionState::Construction) {
            _buildingTable.Show(position, icon);
            // Sets the bar at once instead of leaving its old fill until the next time update.
            // With 15 of 60 seconds done it opens at 0.25 and "45s".
            OnTimeUpdated(_site.CraftingTime());
        }
    }

    void OnTimeUpdated(float time) {
        const float whole = _site.EstimatedBuildingTime();
        _buildingTable.SetProgress(ShareDone(time, whole), whole - time);
    }

    ConstructionSite& _site;
    const LevelEstates& _estates;
    GatheringTable& _gatheringTable;
    BuildingTable& _buildingTable;
};

class ConstructionUIInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_gatheringTable);
        container.BindInstance(*_buildingTable);
        // Nothing here asks for the dispatcher, so it has to be created eagerly to subscribe to
        // the site.
        container.Bind<ConstructionSiteUIDispatcher>().NonLazy();
    }

    Ref<GatheringTable> _gatheringTable;
    Ref<BuildingTable> _buildingTable;

    DESCRIBE(ConstructionUIInstaller, (Installer), _gatheringTable, _buildingTable);
};

REGISTER(GatheringTable);
REGISTER(BuildingTable);
REGISTER(ConstructionUIInstaller);

} // namespace
} // namespace greenhold::settlement

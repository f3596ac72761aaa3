#pragma once

#include <map>
#include <vector>

#include "engine/base/TypeId.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold::battle {

class GameOverPanel;
class StartMissionView;

// The battle's interface: the root canvas, the views that are fetched by their type, and the free copies.
struct UICollection : Asset {
    void CheckContent() const override;

    const Template* RootCanvas = nullptr;
    std::vector<TemplateOf<BaseUI>> Items;
    TemplateOf<battle::GameOverPanel> GameOverPanel;
    TemplateOf<battle::GameOverPanel> SimpleGameOverPanel;
    // The health bars of the squad, the enemies and the road's boss are the combat's (`HealthViewTemplates`).
    const Template* ArenaBossHealthView = nullptr;
    TemplateOf<battle::HeroUpgradeView> HeroUpgradeView;
    TemplateOf<battle::StartMissionView> StartMissionView;
    TemplateOf<battle::StartMissionView> CompleteMissionView;
    const Template* CriticalDamageView = nullptr;
    const Template* DamageView = nullptr;
    const Template* HeroDamageView = nullptr;
    const Template* HeroShieldDamageView = nullptr;

    DESCRIBE(UICollection, (Asset), RootCanvas, Items, GameOverPanel, SimpleGameOverPanel, ArenaBossHealthView,
             HeroUpgradeView, StartMissionView, CompleteMissionView, CriticalDamageView, DamageView, HeroDamageView,
             HeroShieldDamageView);
};

// Makes and keeps the battle's interface under one root canvas. A view that is fetched by its type lives until it is
// destroyed here or elsewhere; the next fetch then makes a fresh one. Owned by the battle's context.
class UIFactory : public Service, public IInitializable, public IHeroUpgradeViews {
public:
    explicit UIFactory(const UICollection& collection) : _uiCollection(collection) {}

    // Learns the type of each item; two of one type are an error.
    void Initialize() override;
    Object& CreateRoot();
    Object& Root() const { return *_root; }

    template <class T>
    T& GetOrCreateItem() {
        return static_cast<T&>(GetOrCreate(TypeId::Of<T>()));
    }
    template <class T>
    void DestroyItem() {
        DestroyItem(TypeId::Of<T>());
    }
    // Null when there is none.
    template <class T>
    T* FindItem() const {
        return static_cast<T*>(Find(TypeId::Of<T>()));
    }

    GameOverPanel& CreateGameOverPanel();
    GameOverPanel& CreateSimpleGameOverPanel();
    StartMissionView& CreateMissionCompleteView();
    StartMissionView& CreateStartMissionView();
    Object& CreateArenaBossHealth(Object& container);
    // Null when the collection has none.
    HeroUpgradeView* CreateHeroUpgradeView(Object* container) override;
    const UICollection& Collection() const { return _uiCollection; }

private:
    BaseUI& GetOrCreate(TypeId type);
    BaseUI* Find(TypeId type) const;
    void DestroyItem(TypeId type);
    Object& Parent() const;

    const UICollection& _uiCollection;
    Ref<Object> _root;
    std::map<TypeId, TemplateOf<BaseUI>> _prefabs;
    std::map<TypeId, Ref<BaseUI>> _instances;
};

} // namespace greenhold::battle

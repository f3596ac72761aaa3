#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/di/Lifecycle.h"

namespace greenhold::battle {

// A content asset named by its path, for fields that say which asset to load rather than holding it.
struct AssetReference {
    std::string AssetGuid;

    DESCRIBE(AssetReference, (), AssetGuid);
};

// One load that a loader started: its asset arrives through `Result`, null when the load failed.
// Shared by the loader and whoever keeps it until it is released.
struct AssetLoad {
    std::string Key;
    Pending<Asset*> Result;
    bool Released = false;
};

// Where the provider's loads come from. The game's one reads the content folder.
class IAssetsLoader {
public:
    virtual ~IAssetsLoader() = default;
    virtual void Initialize() = 0;
    virtual std::shared_ptr<AssetLoad> Load(const std::string& key) = 0;
    // The asset may go once every load of it is released.
    virtual void Release(AssetLoad& load) = 0;
};

// Loads from the content folder, which keeps every asset for the run; a broken or missing one is logged and fails.
class ContentAssetsLoader : public Service, public IAssetsLoader {
public:
    void Initialize() override {}
    std::shared_ptr<AssetLoad> Load(const std::string& key) override;
    void Release(AssetLoad& load) override { load.Released = true; }
};

// The addresses of the battle's interface templates.
namespace UIAssetsAddresses {
inline constexpr const char* UI = "UI";
inline constexpr const char* MenuPanel = "MenuPanel";
inline constexpr const char* GamePanel = "GamePanel";
inline constexpr const char* SimpleGameOverPanel = "SimpleGameOverPanel";
inline constexpr const char* GameOverPanel = "GameOverPanel";
inline constexpr const char* VictoryPanel = "VictoryPanel";
inline constexpr const char* StartMissionView = "StartMissionView";
inline constexpr const char* MissionCompleteView = "MissionCompleteView";
inline constexpr const char* EnemyHealthView = "EnemyHealthView";
inline constexpr const char* HeroHealthView = "HeroHealthView";
inline constexpr const char* HeroDamageView = "HeroDamageView";
inline constexpr const char* DamageView = "DamageView";
inline constexpr const char* CriticalDamageView = "CriticalDamageView";
inline constexpr const char* EnemiesCounterView = "EnemiesCounterView";
inline constexpr const char* BossHealthView = "BossHealthBar";
inline constexpr const char* TutorialHand = "TutorialHand";
} // namespace UIAssetsAddresses

// Loads assets for a mini-game scene, answers a second request for a loaded one at once, and keeps every load it
// started until `CleanUp` releases them all. Owned by the scene's context; the loader outlives it.
class AssetsProvider : public Service, public IInitializable {
public:
    explicit AssetsProvider(IAssetsLoader& loader) : _loader(loader) {}

    void Initialize() override { _loader.Initialize(); }

    // Null when the load failed, or when the asset is not a T. Only a load that succeeded is remembered, so a
    // failed one is tried again on the next request.
    template <class T>
    Task<T*> Load(std::string address) {
        if (const auto cached = _completedCache.find(address); cached != _completedCache.end())
            co_return dynamic_cast<T*>(cached->second->Result.ToWait().Result());
        co_return dynamic_cast<T*>(co_await RunWithCacheOnComplete(address, _loader.Load(address)));
    }
    template <class T>
    Task<T*> Load(AssetReference reference) {
        return Load<T>(reference.AssetGuid);
    }

    // Not remembered, so each call loads again.
    template <class T>
    Task<T*> LoadOnce(std::string address) {
        const std::shared_ptr<AssetLoad> load = _loader.Load(address);
        co_return dynamic_cast<T*>(co_await load->Result);
    }
    // The load is kept until `CleanUp`, so that the asset stays usable for as long as the caller needs it.
    template <class T>
    Task<T*> LoadOnce(AssetReference reference) {
        const std::shared_ptr<AssetLoad> load = _loader.Load(reference.AssetGuid);
        AddHandle(reference.AssetGuid, load);
        co_return dynamic_cast<T*>(co_await load->Result);
    }

    Task<Asset*> RunWithCacheOnComplete(std::string cacheKey, std::shared_ptr<AssetLoad> load);
    void AddHandle(const std::string& key, std::shared_ptr<AssetLoad> load);
    // Releases every kept load and forgets them. A release that throws stops here and leaves both lists untouched.
    void CleanUp();

    int KeptLoadsCount(const std::string& key) const;

private:
    IAssetsLoader& _loader;
    std::map<std::string, std::shared_ptr<AssetLoad>> _completedCache;
    std::map<std::string, std::vector<std::shared_ptr<AssetLoad>>> _handles;
};

} // namespace greenhold::battle

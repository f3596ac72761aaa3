/*
 * Starts loads and keeps them until they are released together. A load passes from the loader into
 * the kept handles, and into the completed cache once it has brought an asset.
 */
#include "game/battle/levels/assets/AssetsProvider.h"

#include "engine/assets/Content.h"
#include "engine/base/Log.h"

namespace greenhold::battle {

std::shared_ptr<AssetLoad> ContentAssetsLoader::Load(const std::string& key) {
    auto load = std::make_shared<AssetLoad>();
    load->Key = key;
    try {
        load->Result.Set(&Global<Content>().Load(Value(key), TypeId::Of<Asset>()));
    } catch (const Error& error) {
        Log::Warning("Could not load '{}': {}", key, error.what());
        // A failure still completes the result, so that whoever awaits it resumes with null.
        load->Result.Set(nullptr);
    }
    return load;
}

Task<Asset*> AssetsProvider::RunWithCacheOnComplete(std::string cacheKey, std::shared_ptr<AssetLoad> load) {
    // Kept before the wait, so that CleanUp also releases loads that fail or are still pending.
    AddHandle(cacheKey, load);
    Asset* asset = co_await load->Result;
    if (asset) _completedCache.insert_or_assign(cacheKey, load);
    co_return asset;
}

void AssetsProvider::AddHandle(const std::string& key, std::shared_ptr<AssetLoad> load) {
    _handles[key].push_back(std::move(load));
}

void AssetsProvider::CleanUp() {
    for (auto& [key, loads] : _handles)
        for (const auto& load : loads) _loader.Release(*load);
    _completedCache.clear();
    _handles.clear();
}

int AssetsProvider::KeptLoadsCount(const std::string& key) const {
    const auto found = _handles.find(key);
    return found == _handles.end() ? 0 : static_cast<int>(found->second.size());
}

} // namespace greenhold::battle

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Describe.h"
#include "engine/storage/SaveStore.h"

namespace greenhold {

// Each group is one file, so that a whole group can be reset when a location is completed.
enum class SaveGroup {
    Default = 0,
    Spots = 10,
    Estates = 20,
    Storages = 30,
    Construction = 40,
    Observers = 50,
    Tasks = 60,
    Stats = 70,
    Enemies = 80,
    Ads = 90,
    Pets = 100,
    Tutorials = 110,
    SpecialCharacters = 120,
    IAP = 130,
    DailyPasses = 140,
    Workers = 150,
    Rewards = 160,
};
DESCRIBE_ENUM(SaveGroup, Default, Spots, Estates, Storages, Construction, Observers, Tasks, Stats, Enemies, Ads, Pets,
              Tutorials, SpecialCharacters, IAP, DailyPasses, Workers, Rewards);

enum class LoadingResultType { OK, NonFatal, Fatal };

std::string FileNameOf(SaveGroup group);
SaveFile& FileOf(SaveGroup group);

// The real seconds played, in group `Default`. Between two copies of a game, the one with more of them wins.
inline constexpr std::string_view ElapsedSecondsKey = "elapsedseconds";
int SavedPlaytime();

// The one way to persist: typed values under keys, in groups. A value is anything that can be described: numbers,
// texts, enumerations, dates, containers and records. One that is stored as another type is logged and reads as
// absent. The few values that belong to no group go without one, to "SaveFile.es3". Features are given it; a test may
// give them its own.
class ISaveLoad {
public:
    virtual ~ISaveLoad() = default;

    template <class T>
    void Save(std::string_view key, const T& value, SaveGroup group) {
        File(group).Save(key, value);
    }
    template <class T>
    T Load(std::string_view key, T fallback, SaveGroup group) {
        return File(group).Load(key, std::move(fallback));
    }
    // Throws when the key is absent; where it may be, `TryLoad` is the safer form.
    template <class T>
    T Load(std::string_view key, SaveGroup group) {
        return File(group).Load<T>(key);
    }
    template <class T>
    std::optional<T> TryLoad(std::string_view key, SaveGroup group) {
        return File(group).TryLoad<T>(key);
    }
    // A number that counts or indexes content: one outside [least, most] is logged and read as absent, and its file is
    // set aside as a damaged one is.
    std::optional<int> TryLoadWithin(std::string_view key, int least, int most, SaveGroup group);
    int LoadWithin(std::string_view key, int fallback, int least, int most, SaveGroup group) {
        return TryLoadWithin(key, least, most, group).value_or(fallback);
    }
    // What a feature leaves out of a value that it read, as an item held twice; its file is set aside as above.
    void LeaveOut(std::string_view key, std::string_view what, SaveGroup group) { File(group).LeaveOut(key, what); }
    bool HasKey(std::string_view key, SaveGroup group) { return File(group).HasKey(key); }
    void DeleteKey(std::string_view key, SaveGroup group) { File(group).DeleteKey(key); }
    void ResetGroup(SaveGroup group) { File(group).Delete(); }

    // Without a group.
    template <class T>
    void Save(std::string_view key, const T& value) {
        UngroupedFile().Save(key, value);
    }
    template <class T>
    T Load(std::string_view key, T fallback) {
        return UngroupedFile().Load(key, std::move(fallback));
    }
    template <class T>
    void LoadInto(std::string_view key, T& into) {
        UngroupedFile().LoadInto(key, into);
    }
    bool HasKey(std::string_view key) { return UngroupedFile().HasKey(key); }
    void DeleteKey(std::string_view key) { UngroupedFile().DeleteKey(key); }
    void LeaveOut(std::string_view key, std::string_view what) { UngroupedFile().LeaveOut(key, what); }

    // Called on every application save for as long as `owner` lasts, group by group.
    virtual void AddSaveListener(Scope* owner, std::function<void()> callback, SaveGroup group) = 0;
    // Runs the listeners and commits the cloud copy. The save behaviours are not asked to write.
    virtual void PushSaves() = 0;
    virtual void ForceDisableCHEATONLY() = 0;

protected:
    virtual SaveFile& File(SaveGroup group) = 0;
    virtual SaveFile& UngroupedFile() = 0;
};

// A feature's persistent state. Bind it to its interfaces and the dispatcher finds it; `BindSavesExecutionOrder` says
// at which point of the scene's initialisation it loads.
class ISaveBehaviour {
public:
    virtual ~ISaveBehaviour() = default;
    virtual LoadingResultType Load() = 0;
    // Never called before `Load`.
    virtual void OnAppSave() = 0;
};

// Prepares a feature's saves for the next location, after everything was saved and before the location's groups go.
class IPerformLocationComplete {
public:
    virtual ~IPerformLocationComplete() = default;
    virtual void PerformLocationComplete() = 0;
};

// Runs once the location's groups are gone, and may write fresh values into them.
class IPerformPostLocationComplete {
public:
    virtual ~IPerformPostLocationComplete() = default;
    virtual void PerformPostLocationComplete() = 0;
};

} // namespace greenhold

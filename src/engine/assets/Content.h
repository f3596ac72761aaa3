#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Global.h"

namespace greenhold {

// An added name of an open enumeration (`OpenEnum`): an asset of the folder that it names, with nothing in it.
struct AddedName : Asset {
    DESCRIBE(AddedName, (Asset));
};

// The content folder: loads each asset when it is first asked for and keeps it. One for the run.
// An asset's path is its file's without the extension. A file whose root has `assets:` is a folder of several.
class Content {
public:
    // The "content" folder nearest above the running program.
    static std::filesystem::path DefaultFolder();

    void Open(std::filesystem::path folder);
    const std::filesystem::path& Folder() const { return _folder; }
    // A file that exists only in memory, for tests and tools.
    void AddText(const std::string& path, const std::string& yaml);

    // Throws `DataError` for an asset that is missing, broken or of another type.
    template <class T>
    static T& Load(const std::string& path) {
        return static_cast<T&>(Global<Content>().Load(Value(path), TypeId::Of<T>()));
    }
    // Null if there is no such asset.
    template <class T>
    static T* Find(const std::string& path) {
        return Global<Content>().Exists(path) ? &Load<T>(path) : nullptr;
    }
    // A copy with the same fields, owned by the caller, for a user that keeps its own state in it. It has the
    // original's path, and refers to the same assets.
    template <class T>
    static std::unique_ptr<T> Copy(const T& asset) {
        return std::unique_ptr<T>(&dynamic_cast<T&>(*Global<Content>().CopyOf(asset).release()));
    }
    // What `asset`, while it loads, makes of its document by `make` (`std::shared_ptr<const T>()`), for what depends
    // on that document alone and is never changed: made once for the process and shared by every later game while the
    // document that the content keeps for the process is the same (see `ReadDocument`). Made afresh for a document
    // written inside another, and while checking, which notes what each read uses.
    template <class T>
    static std::shared_ptr<const T> MadeOnce(const Asset& asset, const Value& document, auto make) {
        return std::static_pointer_cast<const T>(
            KeepMade(asset, document, typeid(T), [&]() -> std::shared_ptr<const void> { return make(); }));
    }
    // Everything in and below a folder, by path.
    template <class T>
    static std::vector<T*> LoadFolder(const std::string& folder) {
        std::vector<T*> all;
        for (const std::string& path : Global<Content>().List(folder)) all.push_back(&Load<T>(path));
        return all;
    }

    bool Exists(const std::string& path);
    std::vector<std::string> List(const std::string& folder);
    // The names of the assets in a folder, in its order, kept until the content changes: the names that content adds
    // to an open enumeration.
    const std::vector<std::string>& Names(std::string_view folder);
    // `reference` is a path, and is blamed if nothing is there.
    Asset& Load(const Value& reference, TypeId type);
    Asset& MakeInPlace(const Value& value, TypeId type, bool isContent);
    std::unique_ptr<Asset> CopyOf(const Asset& original);

    // Loads and checks everything. Each fault reads "file:line: what".
    std::vector<std::string> CheckAll();
    // True during `CheckAll`, for a `Validate` that would be too costly in play.
    bool IsChecking() const { return _checking; }

    // After `CheckAll`: what the game needs by name and cannot find.
    std::vector<std::string> CheckNeeds();
    // After `CheckAll`: the content files and registered types that no needed content leads to, sorted. A type that
    // code makes counts as needed.
    struct Idle {
        std::vector<std::string> Files;
        std::vector<const std::type_info*> Types;
    };
    Idle FindIdle();

    // While checking: that the file now being read leads to `path`'s file.
    void NoteUse(const std::string& path);
    // For `detail::NoteMade`.
    void NoteMade(const std::type_info& type);

private:
    const Value* File(const std::string& path);
    // `file`, if given, is set to the tree that holds the source.
    const Value* Source(const std::string& path, std::shared_ptr<const Value>* file = nullptr);
    std::shared_ptr<const Value> ReadDocument(const Value& reference);
    static std::shared_ptr<const void> KeepMade(const Asset& asset, const Value& document, const std::type_info& kind,
                                                const std::function<std::shared_ptr<const void>()>& make);
    static const TypeInfo& TypeOf(const std::string& path, const Value& document);
    Asset& Make(const std::string& path, const TypeInfo& type, const Value& document, bool isContent);
    std::vector<std::string> Files(const std::string& folder) const;
    void AppendAssets(const std::string& file, std::vector<std::string>& paths);
    // "balance/estates" for "balance/estates/HOUSE_1_1"; the path itself for one of its own.
    std::string FileOf(const std::string& path);

    std::filesystem::path _folder;
    // What a path within the folder is put after: on the disk, and in the names that errors give.
    std::string _folderPrefix;
    std::string _folderName;
    std::map<std::string, std::shared_ptr<const Value>> _files;
    std::map<std::string, std::string> _texts;
    std::map<std::string, std::vector<std::string>, std::less<>> _names;
    std::map<std::string, std::shared_ptr<const Value>> _documents;
    std::unordered_map<std::string, std::unique_ptr<Asset>> _assets;
    std::unordered_map<const Value*, Asset*> _inPlace;
    std::vector<std::unique_ptr<Asset>> _broken;
    int _inPlaceCount = 0;
    bool _checking = false;

    // What each file leads to, as seen while checking: other files, and the types made while reading it.
    struct Uses {
        std::set<std::string> Files;
        std::set<const std::type_info*> Types;
    };
    std::map<std::string, Uses> _uses;
    std::vector<std::string> _reading;
};

} // namespace greenhold

#include "engine/assets/Content.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/assets/Document.h"
#include "engine/assets/MadeOfText.h"
#include "engine/storage/FileSystem.h"

namespace greenhold {
namespace {

namespace fs = std::filesystem;

// Filled before main begins, and constant from then on.
struct FileTypes {
    std::map<std::string, TypeId> ByFolder;
    std::map<std::string, TypeId> ByExtension;
    std::set<std::string> Needed;
    std::set<const std::type_info*> MadeByCode;
};

FileTypes& Registered() {
    static FileTypes types;
    return types;
}

REGISTER(AddedName);
REGISTER_FOLDER(AddedName, "kinds");
// The open enumerations list them as they read a name, whether or not any content uses one yet.
[[maybe_unused]] const bool addedNamesAreRead = detail::NoteMadeByCode(typeid(AddedName));

[[maybe_unused]] const bool namesOfOpenEnums = [] {
    detail::ContentNames = [](std::string_view folder) -> const std::vector<std::string>& {
        return Global<Content>().Names(folder);
    };
    detail::NoteContentUse = [](std::string_view folder, std::string_view name) {
        Global<Content>().NoteUse(fmt::format("{}/{}", folder, name));
    };
    return true;
}();

class AssetReader : public Reader {
public:
    explicit AssetReader(bool isContent) : _isContent(isContent) {}
    bool ReadsContent() const override { return _isContent; }

private:
    bool _isContent;
};

// The keys beside `assets:` are shared by all of the file's assets.
void ShareCommonKeys(Value& file) {
    Value* assets = file.Find("assets");
    if (!assets) return;
    for (auto& asset : assets->Entries()) {
        if (asset.Item.Find("like")) continue;
        for (const auto& [key, common] : file.Entries())
            if (key != "assets" && !asset.Item.Find(key)) asset.Item.Set(key, common);
    }
}

// Parsing is most of what opening the content costs, so a file's tree, as read and with its common keys shared, is
// kept for the process for as long as its text is unchanged; a game holds it once.
std::shared_ptr<const Value> ParsedFile(const std::string& name, std::string text) {
    return MadeOfText<Value>(name, std::move(text), [&](const std::string& yaml) {
        Value file = ParseYaml(yaml, name);
        if (!file.IsMap()) file.Fail("expected a map");
        ShareCommonKeys(file);
        return std::make_shared<const Value>(std::move(file));
    });
}

// The content whose asset is being read on this thread.
thread_local Content* loading = nullptr;

// A type with a field of its own called `type` is known by its folder alone, and that key is the field.
bool HasTypeField(const TypeInfo& info) {
    return std::ranges::find(info.Fields, "type", &TypeInfo::Field::Key) != info.Fields.end();
}

// Keeps the name of the file being read on top of `reading` for as long as it lives.
class ReadingFile {
public:
    ReadingFile(std::vector<std::string>& reading, std::string file) : _reading(reading) {
        _reading.push_back(std::move(file));
    }
    ~ReadingFile() { _reading.pop_back(); }
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

private:
    std::vector<std::string>& _reading;
};

} // namespace

void detail::NoteMade(const std::type_info& type) {
    if (Content* content = Globals::Find<Content>(); content && content->IsChecking()) content->NoteMade(type);
}

bool detail::NoteMadeByCode(const std::type_info& type) {
    return Registered().MadeByCode.emplace(&type).second;
}

bool Asset::RegisterNeeded(std::string_view path) {
    return Registered().Needed.emplace(path).second;
}

bool Asset::RegisterFolder(const std::type_info& type, std::string_view folder) {
    return Registered().ByFolder.emplace(std::string(folder) + '/', type).second;
}

bool Asset::RegisterFiles(const std::type_info& type, std::string_view extension) {
    return Registered().ByExtension.emplace(extension, type).second;
}

void Asset::Load(const Value& value, Reader& reader) {
    const TypeInfo& info = *TypeInfo::Find(typeid(*this));
    info.Read(value, dynamic_cast<void*>(this), reader, HasTypeField(info) ? "" : "type");
}

Asset& detail::ReadAsset(const Value& value, TypeId type, Reader& reader) {
    Content& content = Global<Content>();
    return value.IsMap() ? content.MakeInPlace(value, type, reader.ReadsContent()) : content.Load(value, type);
}

bool detail::IsCheckingContent() {
    return Global<Content>().IsChecking();
}

fs::path Content::DefaultFolder() {
    for (fs::path folder = fs::read_symlink("/proc/self/exe"); folder.has_relative_path();) {
        folder = folder.parent_path();
        if (fs::is_directory(folder / "content")) return folder / "content";
    }
    return "content";
}

void Content::Open(fs::path folder) {
    _folder = std::move(folder);
    _folderPrefix = (_folder / "").string();
    _folderName = _folder.filename().empty() ? "" : (_folder.filename() / "").string();
    _names.clear();
}

void Content::AddText(const std::string& path, const std::string& yaml) {
    _texts[path] = yaml;
    _files.erase(path);
    _names.clear();
}

const std::vector<std::string>& Content::Names(std::string_view folder) {
    if (const auto known = _names.find(folder); known != _names.end()) return known->second;
    std::vector<std::string> names;
    for (const std::string& path : List(std::string(folder))) names.push_back(path.substr(path.rfind('/') + 1));
    return _names.emplace(std::string(folder), std::move(names)).first->second;
}

bool Content::Exists(const std::string& path) {
    return _assets.contains(path) || Source(path);
}

std::vector<std::string> Content::List(const std::string& folder) {
    std::vector<std::string> paths;
    if (const Value* file = File(folder); file && file->Find("assets")) AppendAssets(folder, paths);
    for (const std::string& file : Files(folder)) AppendAssets(file, paths);
    return paths;
}

Asset& Content::Load(const Value& reference, TypeId type) {
    const std::string& path = reference.AsText();
    Asset* asset = nullptr;
    if (const auto loaded = _assets.find(path); loaded != _assets.end()) {
        asset = loaded->second.get();
        NoteUse(path);
    } else {
        NoteUse(path);
        std::optional<ReadingFile> reading;
        if (_checking) reading.emplace(_reading, FileOf(path));
        auto document = _documents.find(path);
        if (document == _documents.end()) document = _documents.emplace(path, ReadDocument(reference)).first;
        asset = &Make(path, TypeOf(path, *document->second), *document->second, true);
    }
    if (!IsOrDerives(typeid(*asset), type))
        reference.Fail("'{}' is a {}, not a {}", path, TypeId(typeid(*asset)).Name(), type.Name());
    return *asset;
}

std::unique_ptr<Asset> Content::CopyOf(const Asset& original) {
    const TypeInfo* type = TypeInfo::Find(typeid(original));
    if (!type || !type->Create) throw Error("'{}' cannot be copied: its type is not registered", original.Path());
    Writer writer;
    const Value fields = type->Write(dynamic_cast<const void*>(&original), writer);
    std::unique_ptr<Asset> copy(static_cast<Asset*>(Upcast(type->Create(), *type->Type, TypeId::Of<Asset>())));
    copy->_path = original._path;
    AssetReader reader(false);
    copy->Load(fields, reader);
    return copy;
}

Asset& Content::MakeInPlace(const Value& value, TypeId type, bool isContent) {
    // Every copy of a template shares the assets written inside it.
    if (const auto made = _inPlace.find(&value); isContent && made != _inPlace.end()) return *made->second;
    const std::string path = fmt::format("{}#{}", type.Name(), ++_inPlaceCount);
    Asset& asset = Make(path, detail::PolymorphicType(value, type), value, isContent);
    if (isContent) _inPlace.emplace(&value, &asset);
    return asset;
}

std::vector<std::string> Content::CheckAll() {
    std::vector<std::string> faults;
    const auto check = [&](const std::string& path, const auto& action) {
        std::string fault;
        try {
            return action();
        } catch (const DataError& error) {
            fault = error.what();
        } catch (const std::exception& error) {
            const Value* source = Source(path);
            fault = DataError(source ? source->Source : SourceLine(), error.what()).what();
        }
        if (std::ranges::find(faults, fault) == faults.end()) faults.push_back(fault);
    };

    _checking = true;
    std::vector<std::string> paths;
    for (const std::string& file : Files("")) check(file, [&] { AppendAssets(file, paths); });
    for (const std::string& path : paths) {
        check(path, [&] {
            const ReadingFile reading(_reading, FileOf(path));
            Load<Asset>(path).CheckContent();
        });
    }
    _checking = false;
    return faults;
}

std::vector<std::string> Content::CheckNeeds() {
    std::vector<std::string> faults;
    for (const std::string& needed : Registered().Needed) {
        if (needed.ends_with('/') ? List(needed.substr(0, needed.size() - 1)).empty() : !Exists(needed))
            faults.push_back(
                fmt::format("{}: the game needs it, and it is not there", (_folder.filename() / needed).string()));
    }
    return faults;
}

Content::Idle Content::FindIdle() {
    std::set<std::string> reached;
    std::vector<std::string> next;
    const auto reach = [&](const std::string& file) {
        if (reached.insert(file).second) next.push_back(file);
    };
    for (const std::string& needed : Registered().Needed) {
        if (!needed.ends_with('/')) {
            if (Exists(needed)) reach(FileOf(needed));
            continue;
        }
        for (const std::string& path : List(needed.substr(0, needed.size() - 1))) reach(FileOf(path));
    }
    // A base counts as made along with any type that derives from it.
    std::set<TypeId> made;
    const auto make = [&](const std::type_info* type) {
        for (const TypeId each : SelfAndBases(*type)) made.insert(each);
    };
    std::ranges::for_each(Registered().MadeByCode, make);
    while (!next.empty()) {
        const auto uses = _uses.find(next.back());
        next.pop_back();
        if (uses == _uses.end()) continue;
        for (const std::string& file : uses->second.Files) reach(file);
        std::ranges::for_each(uses->second.Types, make);
    }

    Idle idle;
    for (const std::string& file : Files(""))
        if (!reached.contains(file)) idle.Files.push_back(file);
    for (const TypeInfo* info : TypeInfo::All())
        if (!made.contains(*info->Type)) idle.Types.push_back(info->Type);
    std::ranges::sort(idle.Types, {}, [](const std::type_info* type) { return TypeId(*type).QualifiedName(); });
    return idle;
}

void Content::NoteMade(const std::type_info& type) {
    _uses[_reading.empty() ? std::string() : _reading.back()].Types.insert(&type);
}

std::string Content::FileOf(const std::string& path) {
    if (File(path) || path.find('/') == std::string::npos) return path;
    return path.substr(0, path.rfind('/'));
}

void Content::NoteUse(const std::string& path) {
    if (!_checking || _reading.empty()) return;
    _uses[_reading.back()].Files.insert(FileOf(path));
}

const Value* Content::File(const std::string& path) {
    if (const auto known = _files.find(path); known != _files.end()) return known->second.get();

    std::shared_ptr<const Value> file;
    // A game looks up a few thousand names, most of which have no file of their own, so they are joined as text (a
    // path's pieces cost as much again as the reading), once: each extension is put after the name in turn, and the
    // name that errors give is made only for a file that is there. An absolute path stands alone, as it would after a
    // folder.
    const bool isAbsolute = path.starts_with('/');
    const auto nameWith = [&](std::string_view extension) {
        return fmt::format("{}{}{}", isAbsolute ? "" : _folderName, path, extension);
    };
    if (const auto text = _texts.find(path); text != _texts.end()) {
        Value parsed = ParseYaml(text->second, nameWith(".yaml"));
        if (!parsed.IsMap()) parsed.Fail("expected a map");
        ShareCommonKeys(parsed);
        file = std::make_shared<const Value>(std::move(parsed));
    } else if (!_folder.empty()) {
        constexpr std::size_t LongestExtension = 8;
        std::string onDisk;
        onDisk.reserve(_folderPrefix.size() + path.size() + LongestExtension);
        onDisk.append(isAbsolute ? "" : _folderPrefix).append(path);
        const std::size_t stem = onDisk.size();
        // A pipe or a device in its place is no file: opening it would wait for ever.
        std::optional<std::string> text;
        try {
            text = Global<FileSystem>().Read(onDisk.append(".yaml"));
        } catch (const StorageError&) {
            throw DataError({std::make_shared<std::string>(nameWith(".yaml")), 1}, "not a plain file");
        }
        if (text) file = ParsedFile(nameWith(".yaml"), std::move(*text));
        for (const auto& [extension, type] : Registered().ByExtension) {
            if (file) break;
            onDisk.resize(stem);
            if (!IsPlainFile(onDisk.append(extension))) continue;
            Value named = Value::Map();
            named.Source = {std::make_shared<std::string>(nameWith(extension)), 1};
            named.Set("type", type.QualifiedName());
            named.Set("file", onDisk);
            file = std::make_shared<const Value>(std::move(named));
        }
    }
    return (_files[path] = std::move(file)).get();
}

const Value* Content::Source(const std::string& path, std::shared_ptr<const Value>* file) {
    if (const Value* own = File(path); own && !own->Find("assets")) {
        if (file) *file = _files.at(path);
        return own;
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    const std::string folder = path.substr(0, slash);
    const Value* holder = File(folder);
    const Value* assets = holder ? holder->Find("assets") : nullptr;
    const Value* source = assets ? assets->Find(path.substr(slash + 1)) : nullptr;
    if (source && file) *file = _files.at(folder);
    return source;
}

std::shared_ptr<const Value> Content::ReadDocument(const Value& reference) {
    // Expanding a document copies all that it is like, and after parsing it is what a process that runs one engine
    // after another (the tests, the tools that play many games) pays again for each. So a document is kept for the
    // process with every source that its expansion looked up, in order, and is used again while each of them is still
    // the same tree: the expansion depends on nothing else, and would look up the same sources again. The trees are
    // held with it, so that no other tree can come to stand at the address of one that it was made of.
    struct Used {
        std::string Path;
        const Value* Source;
        std::shared_ptr<const Value> File;
    };
    struct Expanded {
        std::vector<Used> Sources;
        std::shared_ptr<const Value> Document;
    };
    static std::mutex guard;
    static std::unordered_map<std::string, Expanded> kept;

    const std::string& path = reference.AsText();
    {
        const std::lock_guard lock(guard);
        if (const auto found = kept.find(path);
            found != kept.end() && std::ranges::all_of(found->second.Sources, [&](const Used& used) {
                return Source(used.Path) == used.Source;
            })) {
            for (const Used& used : found->second.Sources | std::views::drop(1)) NoteUse(used.Path);
            return found->second.Document;
        }
    }
    Expanded made;
    std::shared_ptr<const Value> file;
    const Value* source = Source(path, &file);
    if (!source) reference.Fail("there is no '{}'", path);
    made.Sources.push_back({path, source, std::move(file)});
    Value document = ExpandDocument(*source, [&](const std::string& used) {
        NoteUse(used);
        std::shared_ptr<const Value> file;
        const Value* found = Source(used, &file);
        made.Sources.push_back({used, found, std::move(file)});
        return found;
    });
    made.Document = std::make_shared<const Value>(std::move(document));
    const std::lock_guard lock(guard);
    return (kept[path] = std::move(made)).Document;
}

std::shared_ptr<const void> Content::KeepMade(const Asset& asset, const Value& document, const std::type_info& kind,
                                              const std::function<std::shared_ptr<const void>()>& make) {
    if (!loading || loading->_checking) return make();
    const auto kept = loading->_documents.find(asset.Path());
    if (kept == loading->_documents.end() || kept->second.get() != &document) return make();
    // By the document's address and what was made of it. An entry whose document has been let go is stale, even when
    // another document has come to stand at that address since.
    struct Made {
        std::weak_ptr<const Value> Document;
        std::shared_ptr<const void> Thing;
    };
    static std::mutex guard;
    static std::map<std::pair<const Value*, std::string_view>, Made> made;
    const std::pair key(&document, std::string_view(kind.name()));
    {
        const std::lock_guard lock(guard);
        if (const auto found = made.find(key); found != made.end() && !found->second.Document.expired())
            return found->second.Thing;
    }
    std::shared_ptr<const void> thing = make();
    const std::lock_guard lock(guard);
    made[key] = {kept->second, thing};
    return thing;
}

const TypeInfo& Content::TypeOf(const std::string& path, const Value& document) {
    TypeId byFolder;
    // In the map's order the deepest folder that matches comes last.
    for (const auto& [folder, type] : Registered().ByFolder)
        if (path.starts_with(folder)) byFolder = type;
    if (const TypeInfo* implied = byFolder == TypeId() ? nullptr : TypeInfo::Find(byFolder);
        implied && HasTypeField(*implied))
        return *implied;
    return detail::PolymorphicType(document,
                                   document.Find("type") || byFolder == TypeId() ? TypeId::Of<Asset>() : byFolder);
}

Asset& Content::Make(const std::string& path, const TypeInfo& type, const Value& document, bool isContent) {
    // It is listed before it is read, so that assets may refer to each other.
    auto* asset = static_cast<Asset*>(Upcast(type.Create(), *type.Type, TypeId::Of<Asset>()));
    detail::NoteMade(*type.Type);
    _assets[path].reset(asset);
    asset->_path = path;
    Content* const outer = std::exchange(loading, this);
    try {
        AssetReader reader(isContent);
        asset->Load(document, reader);
    } catch (...) {
        loading = outer;
        _broken.push_back(std::move(_assets.extract(path).mapped()));
        throw;
    }
    loading = outer;
    return *asset;
}

std::vector<std::string> Content::Files(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const auto& [path, text] : _texts)
        if (folder.empty() || path.starts_with(folder + '/')) paths.push_back(path);
    if (!_folder.empty() && fs::is_directory(_folder / folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(_folder / folder)) {
            const std::string extension = entry.path().extension();
            if (extension == ".yaml" || Registered().ByExtension.contains(extension))
                paths.push_back(entry.path().lexically_relative(_folder).replace_extension());
        }
    }
    std::ranges::sort(paths);
    paths.erase(std::ranges::unique(paths).begin(), paths.end());
    return paths;
}

void Content::AppendAssets(const std::string& file, std::vector<std::string>& paths) {
    const Value* root = File(file);
    const Value* assets = root ? root->Find("assets") : nullptr;
    if (!assets) return paths.push_back(file);
    for (const auto& asset : assets->Entries()) paths.push_back(file + '/' + asset.Key);
}

} // namespace greenhold

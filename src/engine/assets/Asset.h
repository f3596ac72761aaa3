#pragma once

#include <string>
#include <string_view>

#include "engine/base/Describe.h"

// Says what the files of a content folder are when they do not give a `type`: `REGISTER_FOLDER(Model, "models")`.
#define REGISTER_FOLDER(Type, folder)                                                         \
    [[maybe_unused]] static const bool BOOST_DESCRIBE_PP_CAT(registeredFolder, __COUNTER__) = \
        ::greenhold::Asset::RegisterFolder(typeid(Type), folder)

// Makes each file with that extension an asset, read from `{file: <its full path>}`: `REGISTER_FILES(Sprite, ".svg")`.
#define REGISTER_FILES(Type, extension)                                                      \
    [[maybe_unused]] static const bool BOOST_DESCRIBE_PP_CAT(registeredFiles, __COUNTER__) = \
        ::greenhold::Asset::RegisterFiles(typeid(Type), extension)

// Names content that code loads by name, so that the content check requires it and counts it as reached. A path that
// ends in '/' stands for every asset in that folder, of which there must be one: `NEEDS_CONTENT("scenes/")`.
#define NEEDS_CONTENT(path)                                                                \
    [[maybe_unused]] static const bool BOOST_DESCRIBE_PP_CAT(neededContent, __COUNTER__) = \
        ::greenhold::Asset::RegisterNeeded(path)

namespace greenhold {

// Shared data from a content file. Owned by `Content` for the whole run, so a plain pointer to one is always safe.
// A field `Estate* _estate` is written in content as the asset's path, or as a map for one made in place.
class Asset : public Scope {
public:
    Asset() = default;

    // "balance/estates/HOUSE_1_1"
    const std::string& Path() const { return _path; }
    // "HOUSE_1_1"
    std::string Name() const { return _path.substr(_path.rfind('/') + 1); }

    // Called by the content check alone, with everything loadable: the place for costly checks and for checks across
    // assets. Throws `Error`.
    virtual void CheckContent() const {}

    static bool RegisterFolder(const std::type_info& type, std::string_view folder);
    static bool RegisterFiles(const std::type_info& type, std::string_view extension);
    static bool RegisterNeeded(std::string_view path);

protected:
    // For one that is made at run time, and owned by its maker.
    explicit Asset(std::string path) : _path(std::move(path)) {}

    // Reads the described fields. An asset with a format of its own overrides it.
    virtual void Load(const Value& value, Reader& reader);

private:
    friend class Content;

    std::string _path;

    DESCRIBE(Asset, ());
};

namespace detail {
Asset& ReadAsset(const Value& value, TypeId type, Reader& reader);
bool IsCheckingContent();
} // namespace detail

template <class T>
struct Codec<T*> {
    static void Read(const Value& value, T*& into, Reader& reader) {
        static_assert(std::derived_from<T, Asset>, "A described pointer must be to an asset; include its header");
        into = static_cast<T*>(&detail::ReadAsset(value, TypeId::Of<T>(), reader));
    }
    static Value Write(const T* from, Writer&) { return from ? Value(from->Path()) : Value(); }
};

// The path of an asset that is loaded only when it is first used, for long lists of large ones such as levels.
template <class T>
class Deferred {
public:
    explicit operator bool() const { return !_path.IsNull(); }
    T& operator*() const {
        if (!_asset) _asset = FromValue<T*>(_path);
        return *_asset;
    }
    T* operator->() const { return &**this; }

    void Read(const Value& value, Reader&) {
        _path = value;
        _asset = detail::IsCheckingContent() ? FromValue<T*>(value) : nullptr;
    }
    Value Write(Writer&) const { return _path; }

private:
    Value _path;
    mutable T* _asset = nullptr;
};

} // namespace greenhold

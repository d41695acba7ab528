#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

/// Base of authored data assets (effect tables, attack effects, abilities,
/// enemy sets...). An asset is a JSON file under the assets folder that names
/// its type ({ "type": "FireEffect", ... }); it is loaded once per name and
/// shared by every holder through an AssetRef. Register fields like a
/// component's (see engine/data/Reflect.h).
class DataAsset {
public:
    virtual ~DataAsset() = default;
    /// Name it was loaded under ("Data/Effects/Fire"); empty when made in code.
    const std::string& assetName() const { return _assetName; }

    /// Called once after its fields were read (and its references resolved).
    virtual void OnLoaded() {}
    /// What is wrong with the asset beyond its field types (a table with a
    /// missing entry...), one line per problem; the asset checker reports them.
    virtual std::vector<std::string> Check() const { return {}; }

private:
    friend struct AssetAccess;
    std::string _assetName;
};

/// Shared, typed handle to a data asset. Empty when the field was not set
/// or the asset could not be loaded. T derives from DataAsset.
template <class T>
class AssetRef {
public:  // T may be incomplete where the handle is only declared
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    explicit AssetRef(std::shared_ptr<T> asset) : _asset(std::move(asset)) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    AssetRef(const AssetRef<U>& other) : _asset(other.shared()) {}

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& shared() const { return _asset; }

    bool operator==(const AssetRef& o) const { return _asset == o._asset; }
    bool operator!=(const AssetRef& o) const { return _asset != o._asset; }
    bool operator==(std::nullptr_t) const { return _asset == nullptr; }
    bool operator!=(std::nullptr_t) const { return _asset != nullptr; }

private:
    std::shared_ptr<T> _asset;
};

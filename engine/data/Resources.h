#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/scene/GameObject.h"

class Scene;
struct LoadContext;
struct FieldType;

/// One problem found in authored data: file relative to the assets folder,
/// JSON path inside it ("$.children[2].components[0].level") and what is wrong.
struct DataProblem {
    std::string file;
    std::string path;
    std::string message;
};

/// Authored content under the assets folder, by name: relative, without
/// extension ("Levels/Level_1" is assets/Levels/Level_1.json). A name that
/// would leave the folder ("..", absolute, empty segments, backslashes) is
/// refused with a log line. Loads complete inside the call (no waiting) and
/// are cached; problems in a file are logged once, as
/// "file: json-path: message", and the bad value falls back to its default.
struct Resources {
    /// The folder names are relative to; changing it unloads everything.
    static void SetAssetsDir(const std::string& dir);
    static const std::string& AssetsDir();
    /// The folder used when none was set (the build's assets folder).
    static std::string DefaultAssetsDir();

    /// The template of that name: its root object, held (inactive to the
    /// frame loop) in a dormant scene. Null when there is none (not logged:
    /// the caller says what it was looking for), when its file is broken
    /// (logged once) or when the name is refused. Copy it with Instantiate.
    static GameObject* Load(std::string_view name);
    /// The template's root component of type T (null when there is no such
    /// template or its root has no T).
    template <class T>
    static T* Load(std::string_view name) {
        GameObject* root = Load(name);
        if constexpr (std::is_same_v<T, GameObject>)
            return root;
        else
            return root ? root->GetComponent<T>() : nullptr;
    }

    /// The data asset of that name, loaded once and shared; null when it is
    /// missing (logged) or refused.
    static std::shared_ptr<DataAsset> LoadAsset(std::string_view name);
    template <class T>
    static AssetRef<T> LoadAsset(std::string_view name) {
        return AssetRef<T>(std::dynamic_pointer_cast<T>(LoadAsset(name)));
    }

    /// Builds the template of that name afresh, straight into scene (the main
    /// scene: its root becomes a root of scene and wakes there). Not cached.
    static GameObject* LoadScene(std::string_view name, Scene& scene);

    /// Drops every cached template and asset (objects made from them stay).
    static void UnloadAll();
    /// Drops the cached template or asset of that name only, so that the
    /// next load reads its file again (objects made from it stay).
    static void Unload(std::string_view name);

    /// True when name stays inside the assets folder.
    static bool IsSafeName(std::string_view name);
    /// Where the file of name really lies, when a link leads it out of the
    /// assets folder (such files are refused like names that leave it);
    /// nothing when it lies inside or does not exist.
    static std::optional<std::string> RealPathOutside(std::string_view name);
    /// True when the name has a file (template or asset).
    static bool Exists(std::string_view name);

    /// While set, problems are collected here instead of being logged (the
    /// asset checker). Pass null to log again.
    static void SetProblemCollector(std::vector<DataProblem>* collector);
    static void ReportProblem(const std::string& file, const std::string& path, const std::string& message);

    // Used while reading a file: loads that report a missing name at path.
    static GameObject* LoadNested(const std::string& name, const LoadContext& ctx, const std::string& path);
    /// Points the Ref at address (of type) at the root of template name (or at
    /// its component); waits for the template when it is being built.
    static void SetTemplateRef(const std::string& name, void* address, const FieldType* type, const LoadContext& ctx,
                               const std::string& path);
    static std::shared_ptr<DataAsset> LoadAssetNested(const std::string& name, const LoadContext& ctx,
                                                      const std::string& path);
};

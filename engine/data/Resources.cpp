/*
 * Turns JSON files of the assets folder into templates, scenes and data assets, and caches
 * templates and assets by name in one shared State. A request passes a name check, the cache and
 * LoadJson, then a builder that may come back here for the files it names. Entries are therefore
 * registered before they are complete: a circle of templates meets an entry marked loading, a
 * circle of assets meets the half-read asset. References to a loading template wait in pendingRefs
 * until Load has finished it. Scenes are not cached but built anew on each call.
 */
#include "engine/data/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/data/FieldJson.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/scene/Scene.h"

// BuildAsset sets the name through this before it reads the fields, so the name is already there
// when OnLoaded runs.
struct AssetAccess {
    static void SetName(DataAsset& a, const std::string& name) { a._assetName = name; }
};

namespace {

namespace fs = std::filesystem;

// While loading is true, root is still null. Afterwards a null root records a file that exists but
// failed, so it is not read again until the name is unloaded. root points into scene and lives no
// longer than it.
struct TemplateEntry {
    std::unique_ptr<Scene> scene;  // dormant holder of the template's objects
    GameObject* root = nullptr;
    bool loading = false;
};

// A reference that waits for the template called name. address is the raw address of the ref
// field, so its holder must stay alive and in place until then. file and path are copies, as the
// load context they come from may be gone by the time a problem is reported.
struct PendingTemplateRef {
    std::string name;
    void* address;
    const FieldType* type;
    std::string file;
    std::string path;
};

struct State {
    std::vector<PendingTemplateRef> pendingRefs;  // to templates still being built
    std::string assetsDir;
    bool dirSet = false;
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, TemplateEntry, std::less<>> templates;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets;  // null: failed
    // Not owned: whoever sets it keeps the vector alive until it is replaced or set to null.
    std::vector<DataProblem>* collector = nullptr;
};

State& S() {
    static State* s = new State;  // never freed: the cache may outlive other statics
    return *s;
}

// "Data/Effects/Fire" becomes "Data/Effects/Fire.json", used both for the path on disk and as the
// file name in reports.
std::string FileOf(std::string_view name) { return std::string(name) + ".json"; }

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, which is not tested: it counts as read, and the
    // parser gets an empty text to judge.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool RefuseName(std::string_view name, const char* caller) {
    if (Resources::IsSafeName(name)) return false;
    Debug::Log(Format("{0}: refused the name \"{1}\" (names are relative to the assets folder and may not leave it)",
                      caller, Quote(name)));
    return true;
}

std::string LinkOut(const std::string& real) {
    return Format("a link that leads outside the assets folder (to {0})", Quote(real));
}

// Reads and parses a file of the assets folder; false (reported) when it
// cannot. missing is set when the file does not exist at all.
bool LoadJson(std::string_view name, Json& out, bool& missing) {
    missing = false;
    std::string text;
    std::string full = Resources::AssetsDir() + "/" + FileOf(name);
    std::error_code ec;
    // The one failure not reported here: LoadScene and LoadAsset log it themselves, and Load stays
    // silent. A folder of that name counts as missing too.
    if (!fs::is_regular_file(full, ec)) {
        missing = true;
        return false;
    }
    LoadContext ctx;
    ctx.file = FileOf(name);
    // A link may lead out of the folder, where a relative name cannot.
    if (std::optional<std::string> real = Resources::RealPathOutside(name)) {
        ctx.Report("$", "refused: the file is " + LinkOut(*real));
        return false;
    }
    if (!ReadFile(full, text)) {
        ctx.Report("$", "cannot read the file");
        return false;
    }
    out = ParseJson(text, ctx);
    return !out.is_discarded();
}

// A top-level "type" key tells the two kinds of file apart: BuildFromFile refuses a file that has
// it, BuildAsset one that lacks it.
bool IsAssetJson(const Json& j) { return j.is_object() && j.contains("type"); }

std::string LastSegment(std::string_view name) {
    size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Builds the template file into scene; null when it has no usable root.
GameObject* BuildFromFile(std::string_view name, Scene& scene, bool& missing) {
    Json j;
    if (!LoadJson(name, j, missing)) return nullptr;
    LoadContext ctx;
    ctx.file = FileOf(name);
    if (IsAssetJson(j)) {
        ctx.Report("$", "this is a data asset (it has a \"type\"), not a template");
        return nullptr;
    }
    GameObject* root = BuildTemplate(j, scene, ctx);
    // A root without a name of its own takes the last part of the file's: "Enemies/Goblin" gives
    // "Goblin".
    if (root && !j.contains("name")) root->name = LastSegment(name);
    return root;
}

// References to a template that was still being built when they were read
// (an asset of a template naming that template) are set once it is done.
void ResolveTemplateRefs(std::string_view name, GameObject* root);

void SetRef(const std::string& name, GameObject* root, void* address, const FieldType* type, const std::string& file,
            const std::string& path) {
    // Without a root, Exists picks the message: a file on disk means that loading failed, no file
    // means that the name is unknown.
    if (!root) {
        Resources::ReportProblem(file, path,
                                 Resources::Exists(name) ? Format("template '{0}' could not be loaded", Quote(name))
                                                         : Format("unknown template '{0}'", Quote(name)));
        return;
    }
    // pick already yields something of the field's type, such as the Transform for a
    // Ref<Transform>, or null when the root has none.
    Object* target = type->pick(root);
    if (!target)
        Resources::ReportProblem(file, path,
                                 Format("template '{0}' has no {1}", name, TypeRegistry::CppName(*type->targetCppType)));
    else
        type->setObject(address, target);
}

void ResolveTemplateRefs(std::string_view name, GameObject* root) {
    auto& pending = S().pendingRefs;
    // Matching entries leave the shared list before any of them is resolved. After an erase i
    // stays as it is, because the next entry has moved into its place.
    std::vector<PendingTemplateRef> now;
    for (size_t i = 0; i < pending.size();) {
        if (pending[i].name == name) {
            now.push_back(std::move(pending[i]));
            pending.erase(pending.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (auto& p : now) SetRef(p.name, root, p.address, p.type, p.file, p.path);
}

}  // namespace

void Resources::SetTemplateRef(const std::string& name, void* address, const FieldType* type, const LoadContext& ctx,
                               const std::string& path) {
    if (!IsSafeName(name)) {
        ctx.Report(path, Format("refused the name \"{0}\" (it would leave the assets folder)", Quote(name)));
        return;
    }
    auto it = S().templates.find(name);
    // A reference to a template still being built is allowed, where nesting it is not (see
    // LoadNested): it is only a pointer, which ResolveTemplateRefs can fill in later.
    if (it != S().templates.end() && it->second.loading) {
        S().pendingRefs.push_back({name, address, type, ctx.file, path});
        return;
    }
    // Only a name not yet cached needs this check, as LoadJson makes it before any file is read.
    // Doing it here reports the refusal at the reference instead of against the refused file.
    if (it == S().templates.end()) {
        if (std::optional<std::string> real = RealPathOutside(name)) {
            ctx.Report(path, Format("template '{0}' is refused: its file is {1}", Quote(name), LinkOut(*real)));
            return;
        }
    }
    SetRef(name, Load(name), address, type, ctx.file, path);
}

// ---- folder ------------------------------------------------------------------

std::string Resources::DefaultAssetsDir() {
#ifdef FW_ASSETS_DIR
    std::error_code ec;
    if (fs::is_directory(FW_ASSETS_DIR, ec)) return FW_ASSETS_DIR;
#endif
    // a moved build: the assets folder beside the program
    std::error_code ec2;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec2);
    if (!ec2) {
        // For a program at /opt/game/bin/run this tries /opt/game/bin/assets, /opt/game/assets and
        // /opt/assets, nearest first. The root folder itself is not tried.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::is_directory(dir / "assets", ec2)) return (dir / "assets").string();
    }
    // Last resort: relative to the working directory.
    return "assets";
}

// The caches are emptied first, since their names refer to files of the old folder. Trailing
// slashes are dropped because paths are built as folder, "/" and name; a lone "/" is kept.
void Resources::SetAssetsDir(const std::string& dir) {
    UnloadAll();
    State& s = S();
    s.assetsDir = dir;
    while (s.assetsDir.size() > 1 && s.assetsDir.back() == '/') s.assetsDir.pop_back();
    s.dirSet = true;
}

const std::string& Resources::AssetsDir() {
    State& s = S();
    // The default folder is searched for on first use only, so an earlier SetAssetsDir spares the
    // search.
    if (!s.dirSet) {
        s.assetsDir = DefaultAssetsDir();
        s.dirSet = true;
    }
    return s.assetsDir;
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    size_t start = 0;
    // The <= matters for a name that ends in a slash: for "a/" the second round starts at 2, the
    // size, finds an empty segment and refuses the name. "a/b" ends the loop with start = 4.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::RealPathOutside(std::string_view name) {
    std::error_code ec;
    const fs::path real = fs::canonical(AssetsDir() + "/" + FileOf(name), ec);
    // Null also covers a path that cannot be resolved, so it does not prove that the file exists;
    // a missing file is left for the loading code to deal with.
    if (ec) return std::nullopt;
    const fs::path root = fs::canonical(AssetsDir(), ec);
    if (ec) return std::nullopt;
    // Compares whole path components, not characters: with the root /game/assets, a file in
    // /game/assets2 differs at the last root component and counts as outside, though the text of
    // the root is a prefix of its path.
    auto [inRoot, inReal] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    (void)inReal;
    if (inRoot == root.end()) return std::nullopt;
    return real.string();
}

bool Resources::Exists(std::string_view name) {
    if (!IsSafeName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(AssetsDir() + "/" + FileOf(name), ec);
}

// ---- problems ----------------------------------------------------------------

void Resources::SetProblemCollector(std::vector<DataProblem>* collector) { S().collector = collector; }

void Resources::ReportProblem(const std::string& file, const std::string& path, const std::string& message) {
    // A collector replaces the log: a problem goes to one or the other, not both.
    if (auto* c = S().collector) {
        c->push_back({file, path, message});
        return;
    }
    Debug::Log(file + ": " + path + ": " + message);
}

// ---- templates -----------------------------------------------------------------

GameObject* Resources::Load(std::string_view name) {
    if (RefuseName(name, "Resources.Load")) return nullptr;
    State& s = S();
    auto it = s.templates.find(name);
    // An entry still loading gives null rather than a half-built root, and a failed one gives its
    // stored null.
    if (it != s.templates.end()) return it->second.loading ? nullptr : it->second.root;

    // Entered as loading before the build starts, so that a template reached again from its own
    // file is recognised instead of being built without end.
    TemplateEntry& e = s.templates[std::string(name)];
    e.scene = std::make_unique<Scene>(Scene::Kind::Dormant);
    e.loading = true;
    bool missing = false;
    GameObject* root = BuildFromFile(name, *e.scene, missing);
    // the map may have grown meanwhile (nested templates); find it again
    TemplateEntry& done = S().templates[std::string(name)];
    done.loading = false;
    done.root = root;
    // Done for a null root as well, so that each waiting reference is reported and none stays in
    // the list.
    ResolveTemplateRefs(name, root);
    if (!root) {
        done.scene.reset();
        if (missing) S().templates.erase(std::string(name));  // it may be added later
    }
    return root;
}

GameObject* Resources::LoadNested(const std::string& name, const LoadContext& ctx, const std::string& path) {
    if (!IsSafeName(name)) {
        ctx.Report(path, Format("refused the name \"{0}\" (it would leave the assets folder)", Quote(name)));
        return nullptr;
    }
    auto it = S().templates.find(name);
    // Nesting needs the finished objects at once, so it cannot wait as a reference does. If A
    // nests B and B nests A, loading A comes back to A from within B and stops here.
    if (it != S().templates.end() && it->second.loading) {
        ctx.Report(path, Format("template '{0}' contains itself", Quote(name)));
        return nullptr;
    }
    if (it == S().templates.end()) {
        if (std::optional<std::string> real = RealPathOutside(name)) {
            ctx.Report(path, Format("template '{0}' is refused: its file is {1}", Quote(name), LinkOut(*real)));
            return nullptr;
        }
    }
    GameObject* root = Load(name);
    if (!root) {
        if (!Exists(name))
            ctx.Report(path, Format("unknown template '{0}'", Quote(name)));
        else
            ctx.Report(path, Format("template '{0}' could not be loaded", Quote(name)));
    }
    return root;
}

GameObject* Resources::LoadScene(std::string_view name, Scene& scene) {
    if (RefuseName(name, "Resources.LoadScene")) return nullptr;
    // Built in a holder of its own, so that a failed build leaves scene untouched. Adopt has to
    // take the root over before holder is destroyed at the return.
    Scene holder(Scene::Kind::Dormant);
    bool missing = false;
    GameObject* root = BuildFromFile(name, holder, missing);
    if (!root) {
        if (missing)
            Debug::Log(Format("Resources.LoadScene: there is no scene '{0}' in {1}", Quote(name), AssetsDir()));
        return nullptr;
    }
    scene.Adopt(root);
    return root;
}

// ---- data assets ---------------------------------------------------------------

namespace {

std::shared_ptr<DataAsset> BuildAsset(std::string_view name, const Json& j) {
    LoadContext ctx;
    ctx.file = FileOf(name);
    if (!IsAssetJson(j)) {
        ctx.Report("$", "a data asset needs a \"type\"");
        return nullptr;
    }
    // The const operator[] requires the key to exist, which IsAssetJson has just established.
    const Json& typeJson = j["type"];
    if (!typeJson.is_string()) {
        ctx.Report("$.type", Format("expected a type name, got {0}", JsonDescribe(typeJson)));
        return nullptr;
    }
    std::string typeName = typeJson.get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->category != TypeCategory::DataAsset) {
        ctx.Report("$.type", Format("unknown data asset type '{0}'", Quote(typeName)));
        return nullptr;
    }
    // RegisterType sets createAsset only for types that are not abstract and have a default
    // constructor.
    if (!type->createAsset) {
        ctx.Report("$.type", Format("data asset type '{0}' cannot be made (abstract)", Quote(typeName)));
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->createAsset();
    AssetAccess::SetName(*asset, std::string(name));
    // cached before its fields are read, so that assets may name each other
    S().assets[std::string(name)] = asset;
    // The field table casts its void* back to DataAsset* before going to the derived type, so it
    // must be given the base pointer. A look-up of this name during the read gets the same asset
    // with its fields partly set and OnLoaded still to come.
    ReadFields(*type, static_cast<void*>(asset.get()), j, ctx, "$", {"type"});
    asset->OnLoaded();
    return asset;
}

}  // namespace

std::shared_ptr<DataAsset> Resources::LoadAsset(std::string_view name) {
    if (RefuseName(name, "Resources.LoadAsset")) return nullptr;
    State& s = S();
    // A stored null is returned as it is, so a file that failed is not read again until it is
    // unloaded.
    if (auto it = s.assets.find(name); it != s.assets.end()) return it->second;
    Json j;
    bool missing = false;
    if (!LoadJson(name, j, missing)) {
        if (missing) {
            Debug::Log(Format("Resources.LoadAsset: there is no data asset '{0}'", Quote(name)));
            return nullptr;  // not cached: it may be added later
        }
        S().assets[std::string(name)] = nullptr;
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = BuildAsset(name, j);
    // BuildAsset returns null only before it has cached anything, so the failure is recorded here.
    if (!asset) S().assets[std::string(name)] = nullptr;
    return asset;
}

std::shared_ptr<DataAsset> Resources::LoadAssetNested(const std::string& name, const LoadContext& ctx,
                                                      const std::string& path) {
    if (!IsSafeName(name)) {
        ctx.Report(path, Format("refused the name \"{0}\" (it would leave the assets folder)", Quote(name)));
        return nullptr;
    }
    // The cache is asked before the disk. A failed asset is reported again at each place that
    // names it, though its file is not read again.
    if (auto it = S().assets.find(name); it != S().assets.end()) {
        if (!it->second) ctx.Report(path, Format("data asset '{0}' could not be loaded", Quote(name)));
        return it->second;
    }
    if (!Exists(name)) {
        ctx.Report(path, Format("unknown data asset '{0}'", Quote(name)));
        return nullptr;
    }
    if (std::optional<std::string> real = RealPathOutside(name)) {
        ctx.Report(path, Format("data asset '{0}' is refused: its file is {1}", Quote(name), LinkOut(*real)));
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = LoadAsset(name);
    if (!asset) ctx.Report(path, Format("data asset '{0}' could not be loaded", Quote(name)));
    return asset;
}

namespace {

// Calls visit on every asset that value (of type t) holds directly.
template <class F>
void VisitAssets(const FieldType& t, const void* value, F& visit) {
    // Lists and records are entered recursively, so a list of records with AssetRef fields is
    // covered. Properties are passed over, as they have no address to read from. The fields of the
    // assets found are not entered; InCycle does that.
    switch (t.kind) {
        case FieldKind::AssetRef:
            if (DataAsset* a = t.getAsset(value)) visit(a);
            break;
        case FieldKind::Array: {
            size_t n = t.size(value);
            for (size_t i = 0; i < n; ++i) VisitAssets(*t.element, t.at(const_cast<void*>(value), i), visit);
            break;
        }
        case FieldKind::Record:
            if (t.type)
                t.type->ForEachField([&](const FieldInfo& f) {
                    if (f.address) VisitAssets(*f.type, f.address(const_cast<void*>(value)), visit);
                });
            break;
        default: break;
    }
}

// Assets that name each other in a circle would keep each other alive
// unreachably once unloaded; they stay held here instead (holders may still
// use them).
std::vector<std::shared_ptr<DataAsset>>& RetiredAssets() {
    // Never freed, like the State, so a retired asset stays alive until the program ends.
    static auto* retired = new std::vector<std::shared_ptr<DataAsset>>;
    return *retired;
}

// True when start can reach itself through asset references.
bool InCycle(DataAsset* start) {
    // A walk with an explicit stack. For A -> B -> A it pops A, pushes B, pops B and finds A. For
    // D -> A -> B -> A started at D the answer is false, since D only leads into the circle; seen
    // keeps the walk from going round it for ever.
    std::vector<DataAsset*> stack{start};
    std::vector<DataAsset*> seen;
    while (!stack.empty()) {
        DataAsset* a = stack.back();
        stack.pop_back();
        const TypeInfo* type = TypeRegistry::Of(*a);
        if (!type) continue;
        bool found = false;
        auto visit = [&](DataAsset* next) {
            if (next == start) found = true;
            if (std::find(seen.begin(), seen.end(), next) == seen.end()) {
                seen.push_back(next);
                stack.push_back(next);
            }
        };
        type->ForEachField([&](const FieldInfo& f) {
            if (f.address) VisitAssets(*f.type, f.address(static_cast<void*>(a)), visit);
        });
        if (found) return true;
    }
    return false;
}

}  // namespace

void Resources::Unload(std::string_view name) {
    State& s = S();
    // One name may stand in both maps, so both are searched. A template still loading is kept,
    // because Load is building into its scene.
    auto t = s.templates.find(name);
    if (t != s.templates.end() && !t->second.loading) {
        // Taken out first: tearing the template down may not touch the map.
        TemplateEntry entry = std::move(t->second);
        s.templates.erase(t);
    }
    auto a = s.assets.find(name);
    if (a != s.assets.end()) {
        std::shared_ptr<DataAsset> asset = std::move(a->second);
        // Erasing a stored null as well lets a file that failed be tried again.
        s.assets.erase(a);
        // When A and B name each other, unloading A retires it while B stays cached. A later
        // LoadAsset makes a new A, and B keeps pointing at the old one.
        if (asset && InCycle(asset.get())) RetiredAssets().push_back(std::move(asset));
    }
}

void Resources::UnloadAll() {
    State& s = S();
    // Move out first: destroying a template may not touch the maps we clear.
    auto templates = std::move(s.templates);
    auto assets = std::move(s.assets);
    // A moved-from map is valid but may hold anything, so clear is what makes it empty for
    // certain.
    s.templates.clear();
    s.assets.clear();
    s.pendingRefs.clear();
    // The local map still owns every asset during this loop, so each circle is whole while InCycle
    // walks it. Assets outside a circle go when the local maps are destroyed at the return, unless
    // something else holds them.
    for (auto& [name, asset] : assets)
        if (asset && InCycle(asset.get())) RetiredAssets().push_back(asset);
}

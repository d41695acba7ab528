/*
 * Turns parsed JSON into live objects in a scene. BuildTemplate starts at the file's root and
 * BuildObject calls itself through BuildContents and BuildChild for nested entries, so the tree is
 * built parent first. An entry either starts empty or as a copy of another template, and its own
 * keys are then laid over that start. The LoadContext travels through the calls and gathers ids,
 * nesting depth and problem reports; references that had to wait are settled once the whole tree
 * stands. A refused part is reported with its JSON path and left out, while its siblings are still
 * built.
 */
#include "engine/data/TemplateBuilder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/data/ObjectCopy.h"
#include "engine/data/Resources.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace {

// Objects being built right now, over every file being loaded (a template
// copy loads its template in the middle of the file that names it). Bounds
// the recursion when templates nest in each other deeply.
int g_buildDepth = 0;
// Limits the sum over all contexts, where ctx.depth limits only the nesting counted in one of
// them. The factor lets several templates be under construction inside each other before the chain
// is cut.
constexpr int kMaxBuildDepth = 4 * kMaxTemplateDepth;

// Counts one object into both depths for as long as it is being built. The destructor takes it out
// again, so the early returns in BuildObject leave the counts balanced.
struct DepthScope {
    LoadContext& ctx;
    explicit DepthScope(LoadContext& c) : ctx(c) {
        ++ctx.depth;
        ++g_buildDepth;
    }
    ~DepthScope() {
        --ctx.depth;
        --g_buildDepth;
    }
};

// Levels of the tree under root, root included.
int TreeHeight(const Transform* root) {
    // Walks with its own stack instead of recursion, each entry carrying its level. A root without
    // children gives 1; a root with a child and a grandchild gives 3.
    int height = 0;
    std::vector<std::pair<const Transform*, int>> stack{{root, 1}};
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* child : t->children()) stack.push_back({child, level + 1});
    }
    return height;
}

const TypeInfo& GameObjectType() { return *TypeRegistry::GameObjectType(); }
const TypeInfo& TransformType() { return TypeOf<Transform>(); }

// Makes object findable by id within the context. One leading '#' is dropped, so "#door" and
// "door" are the same id and clash. On a clash emplace changes nothing: the first object keeps the
// id and the second is only reported.
void RegisterId(const Json& v, Object* object, LoadContext& ctx, const std::string& path) {
    if (!v.is_string() || v.get<std::string>().empty()) {
        ctx.Report(path, Format("expected an id string, got {0}", JsonDescribe(v)));
        return;
    }
    std::string id = v.get<std::string>();
    if (!id.empty() && id[0] == '#') id = id.substr(1);
    if (!ctx.ids.emplace(id, object).second) ctx.Report(path, Format("id '{0}' is used twice in this file", Quote(id)));
}

void BuildComponent(const Json& j, GameObject* go, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, Format("expected a component object, got {0}", JsonDescribe(j)));
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        ctx.Report(path, "component without a \"type\"");
        return;
    }
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->category != TypeCategory::Component) {
        ctx.Report(JsonKey(path, "type"), Format("unknown component type '{0}'", Quote(typeName)));
        return;
    }
    // Refused here because the object already owns a Transform and attaching would add a second
    // one. ApplyOverrides does accept Transform, since it only edits the existing one.
    if (type == &TransformType()) {
        ctx.Report(JsonKey(path, "type"), "every object has its Transform; set position, rotation and scale on the object");
        return;
    }
    if (!type->createComponent) {
        ctx.Report(JsonKey(path, "type"), Format("component type '{0}' cannot be made (abstract)", Quote(typeName)));
        return;
    }
    // Attached before its fields are read, so a component with bad fields still ends up on the
    // object. The pointer handed on as void* is a Component*; void* carries no type, so other
    // callers must pass the same kind of address.
    Component* c = go->AttachComponent(type->createComponent());
    ReadFields(*type, static_cast<void*>(c), j, ctx, path, {"type", "id"});
    if (auto idIt = j.find("id"); idIt != j.end()) RegisterId(*idIt, c, ctx, JsonKey(path, "id"));
}

// Keys of an object entry that are not GameObject/Transform fields.
bool IsStructureKey(const std::string& key) {
    return key == "id" || key == "components" || key == "children" || key == "template" || key == "override" ||
           key == "under" || key == "palette";
}

// Applies the plain keys of an entry. GameObject fields are looked up first, so a name known to
// both types goes to the GameObject. Only keys present in the JSON are written, which leaves the
// other values of a copied template as they were. The Transform is cast to Component* before void*
// to match the address form BuildComponent uses.
void ApplyObjectKeys(const Json& j, GameObject* go, LoadContext& ctx, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsStructureKey(key)) continue;
        std::string p = JsonKey(path, key);
        if (const FieldInfo* f = GameObjectType().FindField(key))
            ReadField(*f, static_cast<void*>(go), it.value(), ctx, p);
        else if (const FieldInfo* tf = TransformType().FindField(key))
            ReadField(*tf, static_cast<void*>(static_cast<Component*>(go->transform())), it.value(), ctx, p);
        else
            ctx.Report(p, Format("unknown key '{0}' of an object", Quote(key)));
    }
}

void ApplyOverrides(const Json& j, GameObject* go, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, Format("expected an object of component overrides, got {0}", JsonDescribe(j)));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string p = JsonKey(path, key);
        // "Type" or "Child/Path/Type"
        size_t slash = key.rfind('/');
        // The last slash splits the key: "Arm/Hand/Light" gives type "Light" on the child
        // "Arm/Hand", while plain "Light" means the object itself.
        std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
        GameObject* holder = go;
        if (slash != std::string::npos) {
            Transform* t = go->transform()->Find(key.substr(0, slash));
            if (!t) {
                ctx.Report(p, Format("the template has no child '{0}'", Quote(key.substr(0, slash))));
                continue;
            }
            holder = t->gameObject();
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || type->category != TypeCategory::Component) {
            ctx.Report(p, Format("unknown component type '{0}'", Quote(typeName)));
            continue;
        }
        if (!it.value().is_object()) {
            ctx.Report(p, Format("expected an object of fields, got {0}", JsonDescribe(it.value())));
            continue;
        }
        // Overrides edit components that exist and never add one; a type missing on the holder is
        // reported below.
        Component* c = type == &TransformType() ? holder->transform() : type->findOn(holder);
        if (!c) {
            ctx.Report(p, Format("'{0}' has no {1}", Quote(holder->name), typeName));
            continue;
        }
        ReadFields(*type, static_cast<void*>(c), it.value(), ctx, p, {});
    }
}

// "palette": [[from, to], ...] recolours the copied template: every mesh of
// the copy whose colour is exactly a "from" takes its "to".
void ApplyPalette(const Json& j, GameObject* go, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
        ctx.Report(path, Format("expected a list of [from, to] colour pairs, got {0}", JsonDescribe(j)));
        return;
    }
    std::vector<std::pair<Color, Color>> swaps;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string p = JsonIndex(path, i);
        if (!j[i].is_array() || j[i].size() != 2) {
            ctx.Report(p, Format("expected a [from, to] pair of colours, got {0}", JsonDescribe(j[i])));
            continue;
        }
        // a "from" that cannot be read stays NaN and matches nothing; a bad "to" keeps the colour
        const float nan = std::numeric_limits<float>::quiet_NaN();
        Color from{nan, nan, nan, nan};
        ReadValue(*FieldTypeOf<Color>(), &from, j[i][0], ctx, JsonIndex(p, 0));
        // Starting from the "from" colour turns a pair with an unreadable "to" into a swap that
        // changes nothing.
        Color to = from;
        ReadValue(*FieldTypeOf<Color>(), &to, j[i][1], ctx, JsonIndex(p, 1));
        swaps.push_back({from, to});
    }
    for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& [from, to] : swaps)
            if (r->material.color == from) {
                // Stopping at the first match keeps swaps from chaining. With [[red, blue], [blue,
                // green]] a red mesh ends up blue; without the break it would go on to green. This
                // also lets two colours trade places.
                r->material.color = to;
                break;
            }
}

// A child with "under": "Bone/Path" is built under that descendant of its
// parent (a copied template's bone, for instance) instead of the parent itself.
void BuildChild(const Json& j, GameObject* go, Scene& scene, LoadContext& ctx, const std::string& path) {
    // An entry that is not an object has no keys to search; it goes on to BuildObject, which
    // reports it.
    auto under = j.is_object() ? j.find("under") : j.end();
    if (!j.is_object() || under == j.end()) {
        BuildObject(j, scene, go->transform(), ctx, path);
        return;
    }
    std::string p = JsonKey(path, "under");
    if (!under->is_string() || under->get<std::string>().empty()) {
        ctx.Report(p, Format("expected a child path, got {0}", JsonDescribe(*under)));
        return;
    }
    const std::string& childPath = under->get_ref<const std::string&>();
    // Searched when this child's turn comes, so the path can reach copied children and siblings
    // listed earlier, but not those listed later.
    Transform* holder = go->transform()->Find(childPath);
    if (!holder) {
        ctx.Report(p, Format("'{0}' has no child '{1}' to hold this object; it is left out", Quote(go->name),
                                Quote(childPath)));
        return;
    }
    // the object nests as deep as its holder does
    const int levels = 1 + static_cast<int>(std::count(childPath.begin(), childPath.end(), '/'));
    // ctx.depth stands at the level of go, so the steps down to the holder are added by hand. For
    // "Arm/Hand" that is 2: with go at level 3 the holder is at 5 and the new object at 6. It must
    // be taken back afterwards, or later siblings would count as too deep.
    ctx.depth += levels;
    BuildObject(j, scene, holder, ctx, path);
    ctx.depth -= levels;
}

void BuildContents(const Json& j, GameObject* go, Scene& scene, LoadContext& ctx, const std::string& path) {
    if (auto it = j.find("components"); it != j.end()) {
        std::string p = JsonKey(path, "components");
        if (!it->is_array()) {
            ctx.Report(p, Format("expected a list of components, got {0}", JsonDescribe(*it)));
        } else {
            for (size_t i = 0; i < it->size(); ++i) BuildComponent((*it)[i], go, ctx, JsonIndex(p, i));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        std::string p = JsonKey(path, "children");
        if (!it->is_array()) {
            ctx.Report(p, Format("expected a list of objects, got {0}", JsonDescribe(*it)));
        } else {
            for (size_t i = 0; i < it->size(); ++i) BuildChild((*it)[i], go, scene, ctx, JsonIndex(p, i));
        }
    }
}

}  // namespace

// Builds one entry and what it holds under parent, or as a root when parent is null. Returns null
// when the entry is refused. The steps are ordered so that later ones win: copy, palette, object
// keys, id, components and children, then overrides.
GameObject* BuildObject(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path, Format("expected an object, got {0}", JsonDescribe(j)));
        return nullptr;
    }
    if (ctx.depth >= kMaxTemplateDepth) {
        ctx.Report(path, Format("objects nest deeper than {0} levels here; this one and what it holds are left out",
                                kMaxTemplateDepth));
        return nullptr;
    }
    if (g_buildDepth >= kMaxBuildDepth) {
        ctx.Report(path, Format("templates nest in each other deeper than {0} objects here; this one is left out",
                                kMaxBuildDepth));
        return nullptr;
    }
    // Entered only after both limits passed. From here on ctx.depth is the level of this object
    // itself, the root being 1 when the context starts at 0.
    DepthScope scope(ctx);
    GameObject* go = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        std::string p = JsonKey(path, "template");
        if (!it->is_string()) {
            ctx.Report(p, Format("expected a template name, got {0}", JsonDescribe(*it)));
            return nullptr;
        }
        // May build another file before it returns, which is how g_buildDepth grows across files.
        // A null needs no report here, since LoadNested reports the name at p.
        GameObject* source = Resources::LoadNested(it->get<std::string>(), ctx, p);
        if (!source) return nullptr;
        // The copy's root takes this object's own level, hence the minus one: at level 3 a
        // template 4 levels high reaches level 6. Checked before copying, so nothing has to be
        // removed from the scene.
        if (int height = TreeHeight(source->transform()); ctx.depth + height - 1 > kMaxTemplateDepth) {
            ctx.Report(p, Format("template '{0}' is {1} levels deep; here its objects would nest deeper than {2} "
                                 "levels, so it is left out",
                                 it->get<std::string>(), height, kMaxTemplateDepth));
            return nullptr;
        }
        // The map filled by CopyTree is what RemapReferences works from, so both need the same
        // one, in this order. It is done before the entry's own keys are read.
        CopyMap map;
        go = CopyTree(source, scene, parent, map);
        RemapReferences(map);
        // Recolouring comes before the entry's components, children and overrides, so colours set
        // by those are left alone.
        if (auto pal = j.find("palette"); pal != j.end()) ApplyPalette(*pal, go, ctx, JsonKey(path, "palette"));
    } else {
        // Without a template these two keys are reported and ignored; the object itself is still
        // built.
        if (j.contains("override"))
            ctx.Report(JsonKey(path, "override"), "\"override\" needs a \"template\" to override");
        if (j.contains("palette"))
            ctx.Report(JsonKey(path, "palette"), "\"palette\" recolours a copied \"template\"; there is none here");
        go = scene.CreateGameObject("GameObject", parent);
    }
    ApplyObjectKeys(j, go, ctx, path);
    if (auto it = j.find("id"); it != j.end()) RegisterId(*it, go, ctx, JsonKey(path, "id"));
    BuildContents(j, go, scene, ctx, path);
    // Runs last, so its paths can also name children this entry has just added, and its values
    // replace those set before.
    if (auto it = j.find("override"); it != j.end() && j.contains("template"))
        ApplyOverrides(*it, go, ctx, JsonKey(path, "override"));
    return go;
}

// Builds a whole file as one tree and returns its root, or null when the root entry is refused. An
// "under" on the root is reported and has no other effect.
GameObject* BuildTemplate(const Json& j, Scene& scene, LoadContext& ctx) {
    ctx.localIds = true;
    if (j.is_object() && j.contains("under"))
        ctx.Report(JsonKey("$", "under"), "\"under\" places a child inside its parent; a file's root has none");
    GameObject* root = BuildObject(j, scene, nullptr, ctx, "$");
    // Has to follow the whole build, because a reference may name an id that appears further down
    // in the file.
    ctx.ResolvePending();
    return root;
}

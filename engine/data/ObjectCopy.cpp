/*
 * Duplicates a tree of game objects in two passes. CopyTree builds the new objects top-down and
 * copies field values as they are, so references in the copies still name the originals; the map
 * records which copy belongs to which original. RemapReferences then walks the map and redirects
 * the references whose target was copied too. It needs the complete map, so it has to run after
 * the whole tree is done.
 */
#include "engine/data/ObjectCopy.h"

#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/scene/Scene.h"

namespace {

// A type that is not registered cannot be copied; say so once per type.
void ReportUncopyable(const Component& c) {
    static std::unordered_set<std::string> told;
    std::string name = TypeRegistry::CppName(typeid(c));
    if (told.insert(name).second)
        Debug::Log(Format("Instantiate: component type {0} is not registered for copying; copies go without it", name));
}

void CopyValue(const FieldType& t, void* target, const void* source) { t.copy(target, source); }

// Calls fix on every Ref inside value (arrays, records and bindings included).
template <class F>
void VisitRefs(const FieldType& t, void* value, F& fix) {
    switch (t.kind) {
        case FieldKind::ObjectRef: fix(t, value); break;
        case FieldKind::Array:
            // Only element kinds that can contain a Ref are walked, so a long list of floats costs
            // nothing.
            if (t.element->kind == FieldKind::ObjectRef || t.element->kind == FieldKind::Array ||
                t.element->kind == FieldKind::Record || t.element->kind == FieldKind::Bindings) {
                size_t n = t.size(value);
                for (size_t i = 0; i < n; ++i) VisitRefs(*t.element, t.at(value, i), fix);
            }
            break;
        case FieldKind::Record:
            if (t.type)
                t.type->ForEachField([&](const FieldInfo& f) {
                    if (f.address) VisitRefs(*f.type, f.address(value), fix);
                });
            break;
        case FieldKind::Bindings: {
            auto& list = *static_cast<BindingList*>(value);
            for (size_t i = 0; i < list.size(); ++i) VisitRefs(*FieldTypeOf<Ref<GameObject>>(), &list[i].target, fix);
            break;
        }
        default: break;
    }
}

// Judges by the type alone: a record counts even when none of its fields is a reference, while a
// list of lists of float gives false.
bool MayHoldRefs(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::Bindings:
        case FieldKind::Record: return true;
        case FieldKind::Array: return MayHoldRefs(*t.element);
        default: return false;
    }
}

}  // namespace

void CopyFields(const TypeInfo& type, void* target, const void* source) {
    type.ForEachField([&](const FieldInfo& f) {
        if (f.address) {
            CopyValue(*f.type, f.address(target), f.address(const_cast<void*>(source)));
        } else {
            // A property has no address, so its value travels through a heap temporary and the
            // target's setter runs.
            void* tmp = f.type->create();
            f.get(source, tmp);
            f.set(target, tmp);
            f.type->destroy(tmp);
        }
    });
}

GameObject* CopyTree(const GameObject* source, Scene& scene, Transform* parent, CopyMap& map) {
    GameObject* copy = scene.CreateGameObject(source->name, parent);
    copy->layer = source->layer;
    Transform* st = source->transform();
    Transform* ct = copy->transform();
    ct->SetLocalPosition(st->localPosition());
    ct->SetLocalRotation(st->localRotation());
    ct->SetLocalScale(st->localScale());
    copy->SetActive(source->activeSelf());
    map[source] = copy;
    map[st] = ct;
    for (const auto& c : source->components()) {
        // The transform already came with the new object and got its pose above; copying it again
        // would add a second one.
        if (c.get() == st || c->IsDestroyRequested()) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        if (!type || !type->createComponent) {
            ReportUncopyable(*c);
            continue;
        }
        std::unique_ptr<Component> made = type->createComponent();
        Component* raw = made.get();
        // The pointers must be Component* before they become void*, because Cast<T> in Reflect.h
        // goes back through Component*.
        CopyFields(*type, static_cast<void*>(raw), static_cast<const void*>(c.get()));
        copy->AttachComponent(std::move(made));
        map[c.get()] = raw;
    }
    for (Transform* kid : st->children())
        if (!kid->gameObject()->IsDestroyRequested()) CopyTree(kid->gameObject(), scene, ct, map);
    return copy;
}

void RemapReferences(const CopyMap& map) {
    auto fix = [&](const FieldType& t, void* ref) {
        Object* o = t.getObject(ref);
        if (!o) return;
        // A target outside the copied tree has no entry, so the copy keeps sharing it with the
        // original.
        auto it = map.find(o);
        if (it != map.end()) t.setObject(ref, it->second);
    };
    for (auto& [original, copy] : map) {
        auto* c = dynamic_cast<Component*>(copy);
        if (!c || dynamic_cast<Transform*>(c)) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        if (!type) continue;
        type->ForEachField([&](const FieldInfo& f) {
            if (!MayHoldRefs(*f.type)) return;
            if (f.address) {
                VisitRefs(*f.type, f.address(static_cast<void*>(c)), fix);
            } else {
                // Changing the temporary does not reach the component, so the fixed value is
                // written back through the setter.
                void* tmp = f.type->create();
                f.get(static_cast<void*>(c), tmp);
                VisitRefs(*f.type, tmp, fix);
                f.set(static_cast<void*>(c), tmp);
                f.type->destroy(tmp);
            }
        });
    }
}

/*
 * Builds and frees the object tree and carries two inherited states down it: activity and the
 * destroy mark. Each object stores its own flag beside the inherited result, so a change at one
 * node walks down and stops where the result stays the same. Activity changes end in SyncState on
 * the affected behaviours, which may run hooks, so flags are settled first. Component lookups walk
 * the same tree through the two Visit methods.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScratchList.h"
#include "engine/scene/Transform.h"

GameObject::GameObject(Scene* scene, std::string name_) : name(std::move(name_)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    // The Transform takes slot 0, so popping from the back frees it last, while _transform is
    // still needed.
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // children first; they are owned through the child list
    std::vector<Transform*> kids = std::move(_transform->_children);
    _transform->_children.clear();
    for (Transform* kid : kids) {
        // Cut the link first, so the dying child has no pointer to this half-destroyed parent.
        kid->_parent = nullptr;
        delete kid->gameObject();
    }
    // components in reverse order of addition, the Transform last
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Scene::Current();
    if (!scene) scene = Scene::Detached();
    return scene->CreateGameObject(name, parent);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    // A component added to an object already marked reads as destroyed from the start.
    raw->_destroyInherited = IsDestroyRequested();
    _components.push_back(std::move(component));
    Scene::NoteStructureChange();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        // Only the step from 0 to 1 hearers raises the version; a second hearer leaves it alone.
        // Counting precedes SyncState, so hooks run there already see the object as hearing.
        if (b->_hearsTriggers && _triggerHearers++ == 0) ++s_triggerHearingVersion;
        b->SyncState();
    }
    return raw;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    RefreshActive();
}

void GameObject::RefreshActive(bool wholeSubtree) {
    // First bring every flag of the subtree up to date, then run hooks; a
    // hook that changes the hierarchy again sees consistent state.
    ScratchList<ObjectId> changedList;
    ScratchList<GameObject*> stackList;
    std::vector<ObjectId>& changed = *changedList;
    std::vector<GameObject*>& stack = *stackList;
    Scene::NoteStructureChange();
    stack.push_back(this);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        Transform* p = go->_transform->_parent;
        // A parent is popped before its children, so its flag is already fresh: own flag true
        // under an inactive parent gives false.
        bool now = go->_activeSelf && (!p || p->gameObject()->_activeInHierarchy);
        if (now != go->_activeInHierarchy || go == this || wholeSubtree) {
            go->_activeInHierarchy = now;
            for (auto& c : go->_components)
                if (dynamic_cast<Behaviour*>(c.get())) changed.push_back(c->GetInstanceID());
            // below an unchanged object nothing changes; push in reverse so
            // that children are visited in order
            auto& kids = go->_transform->_children;
            for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i]->gameObject());
        }
    }
    // Ids are kept instead of pointers because a hook may destroy a behaviour later in the list;
    // that id then resolves to null and is skipped.
    for (ObjectId id : changed)
        if (auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(id))) b->SyncState();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* kid : _transform->_children) kid->gameObject()->SetSceneRecursive(scene);
}

void GameObject::InheritDestroyMark() {
    Transform* p = _transform->_parent;
    bool before = IsDestroyRequested();
    _destroyInherited = p && p->gameObject()->IsDestroyRequested();
    // An object destroyed on its own reads as marked before and after, so a move changes nothing
    // below it.
    if (IsDestroyRequested() != before) PassDestroyMark();
}

void GameObject::PassDestroyMark() {
    Scene::NoteStructureChange();
    bool marked = IsDestroyRequested();
    for (auto& c : _components) c->_destroyInherited = marked;
    for (Transform* kid : _transform->_children) {
        GameObject* k = kid->gameObject();
        bool before = k->IsDestroyRequested();
        k->_destroyInherited = marked;
        // one destroyed on its own keeps its subtree marked either way
        if (k->IsDestroyRequested() != before) k->PassDestroyMark();
    }
}

bool GameObject::VisitSubtree(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    // True means carry on: this branch is skipped, but the caller still visits the siblings. False
    // ends the walk at every level.
    if (!includeInactive && !_activeInHierarchy) return true;
    if (IsDestroyRequested()) return true;
    for (auto& c : _components)
        if (!c->IsDestroyRequested() && !visit(c.get())) return false;
    for (Transform* kid : _transform->_children)
        if (!kid->gameObject()->VisitSubtree(includeInactive, visit)) return false;
    return true;
}

bool GameObject::VisitParents(const std::function<bool(Component*)>& visit) const {
    // Tests only the component's own request, so components of a marked object are still found,
    // unlike in VisitSubtree.
    for (const GameObject* go = this; go; go = go->_transform->_parent ? go->_transform->_parent->gameObject() : nullptr)
        for (auto& c : go->_components)
            if (!c->_destroyRequested && !visit(c.get())) return false;
    return true;
}

/*
 * Keeps the tree of parents and children and turns local placement into world placement on demand.
 * Setters and relinking change the local values and mark the subtree dirty; the next world read
 * rebuilds the matrix and rotation from the root down and caches them. World setters work
 * backwards: they convert through the parent to local values and then go through the local
 * setters. Reparenting passes through MoveTo, which unlinks, switches scene if needed, links, and
 * only then restores the world placement. Parentless objects are ordered by their scene's root
 * list instead of a child list.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

// Frees no children and does not unlink: _parent and _children are plain pointers that own
// nothing.
Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// Descends one name per pass, so "a/b" looks for "a" among the children and then "b" among the
// children of that match. The first sibling with the name wins and there is no backtracking: if
// two children are called "a" and only the second holds "b", the result is null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* kid : at->_children)
            if (kid->gameObject()->name == part) {
                next = kid;
                break;
            }
        at = next;
        // A trailing slash leaves an empty rest and ends the loop, so "a/" finds the same child as
        // "a".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this, and that counts as not found.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        const auto& list = _parent->_children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto& roots = s->_roots;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

// Order among siblings decides which object a depth-first search meets first, hence the structure
// change.
void Transform::SetSiblingIndex(int index) {
    Scene::NoteStructureChange();
    auto move = [&](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so index is the final position: moving a to 2 in [a, b, c, d]
        // leaves [b, c, d] and gives [b, c, a, d].
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<long>(at), item);
    };
    if (_parent)
        move(_parent->_children, this);
    else if (Scene* s = gameObject()->scene())
        move(s->_roots, gameObject());
}

// The huge index relies on the clamp in SetSiblingIndex to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself; SetParent relies on this to refuse itself as parent. A
// null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Must run while the object still reports its old scene, since a root is removed from that scene's
// list. Afterwards it is in no list until Link.
void Transform::Unlink() {
    Scene::NoteStructureChange();
    if (_parent) {
        auto& list = _parent->_children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        _parent = nullptr;
    } else if (Scene* s = gameObject()->scene()) {
        auto& roots = s->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
    }
}

// A negative or too large index appends. Roots ignore index and go last.
void Transform::Link(Transform* newParent, int index) {
    Scene::NoteStructureChange();
    _parent = newParent;
    if (newParent) {
        auto& list = newParent->_children;
        size_t at = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
        list.insert(list.begin() + static_cast<long>(at), this);
    } else if (Scene* s = gameObject()->scene()) {
        s->_roots.push_back(gameObject());
    }
    gameObject()->InheritDestroyMark();
    _dirty = false;
    MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // A subtree being torn down is freed whole once its hooks have run:
    // nothing leaves it, nothing joins it.
    if (gameObject()->_tearingDown) {
        Debug::Log(Format("SetParent: '{0}' is being destroyed and stays where it is", name()));
        return;
    }
    if (newParent && newParent->gameObject()->_tearingDown) {
        Debug::Log(Format("SetParent: '{0}' cannot move under '{1}', which is being destroyed", name(),
                          newParent->name()));
        return;
    }
    // A cycle would make root() and the recursive world reads run without end.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::Log(Format("SetParent: '{0}' cannot become a child of its own descendant '{1}'", name(),
                          newParent->name()));
        return;
    }
    // Detaching to null keeps the object in its present scene, as a root.
    Scene* target = newParent ? newParent->gameObject()->scene() : gameObject()->scene();
    MoveTo(newParent, target, worldPositionStays, worldPositionStays);
}

void Transform::MoveTo(Transform* newParent, Scene* target, bool keepWorldPose, bool keepWorldScale) {
    // World values are read before Unlink, while the old parent chain still defines them.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Unlink();
    bool moved = target != gameObject()->scene();
    if (moved) gameObject()->SetSceneRecursive(target);
    Link(newParent, -1);
    if (keepWorldPose) {
        // For example, world x 5 under an unrotated, unscaled parent at x 3 becomes local x 2.
        _localPosition = newParent ? newParent->InverseTransformPoint(wp) : wp;
        _localRotation = newParent ? (Quaternion::Inverse(newParent->rotation()) * wr).normalized() : wr;
    }
    if (keepWorldScale) {
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 3 gives local 2. A parent scale of zero cannot be
        // divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
    }
    if (keepWorldPose || keepWorldScale) {
        _dirty = false;
        MarkDirty();
    }
    // a subtree arriving from another scene wakes whole
    gameObject()->RefreshActive(moved);
}

// Stopping at a dirty transform is sound because a world read cleans the ancestors before the
// transform itself. A dirty child is skipped without a new version, so its version moves once
// between two reads however often the parent moves.
void Transform::MarkDirty() {
    // Invariant: below a dirty transform everything is dirty.
    if (_dirty) return;
    _dirty = true;
    ++_changeVersion;
    for (Transform* kid : _children) kid->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    // Cleared so that MarkDirty does not return early: the version then grows on each set, even if
    // nothing read the world values in between.
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Normalised before the comparison, because the stored rotation is normalised too.
    const Quaternion q = rotation.normalized();
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (same(position, _localPosition) && same(scale, _localScale) && q.x == _localRotation.x &&
        q.y == _localRotation.y && q.z == _localRotation.z && q.w == _localRotation.w)
        return;
    _localPosition = position;
    _localRotation = q;
    _localScale = scale;
    _dirty = false;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        if (_parent) {
            // Parent on the left: a point passes through the local placement first. The call also
            // refreshes the parent's cache, up to the root.
            _localToWorld = _parent->localToWorldMatrix() * local;
            _worldRotation = (_parent->rotation() * _localRotation).normalized();
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    // Called only to refresh _worldRotation, which is cached together with the matrix.
    localToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

// Either order gives the same result, since both conversions depend on the parent alone.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

// Multiplies per axis up the chain on each call, uncached: 2 over 3 gives 6.
Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Exact inverse of translate * rotate * scale without a matrix inverse
    // when the chain has no scale; otherwise the full inverse.
    Vector3 s = lossyScale();
    // The position is subtracted first because it was added last on the way out.
    if (s == Vector3::one()) return Quaternion::Inverse(rotation()) * (p - position());
    return worldToLocalMatrix().MultiplyPoint(p);
}

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    // Self uses direction, not scale: an object scaled by 2 still moves one world unit for a
    // translation of length 1.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (d == Vector3::zero()) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

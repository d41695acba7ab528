#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/DataAsset.h"
#include "engine/scene/Ref.h"

/// A shared set of scene objects that are enabled right now, kept in a data
/// asset so that every holder of the asset sees the same members. Members
/// add and remove themselves; each change raises the member's event, then
/// the plain one. A member whose object was destroyed reads as empty and is
/// dropped at the next change.
template <class T>
class EnabledObjectSetSO : public DataAsset {
public:
    /// The members, in order of addition.
    std::vector<Ref<T>> Items;
    /// Raised after every change.
    Event<> OnEventRaised;
    /// Raised with the added or removed member, before OnEventRaised.
    Event<T*> OnObjectEventRaised;

    /// Appends thing unless it is a member already.
    void Add(T* thing) {
        if (!thing || Contains(thing)) return;
        DropEmpty();
        Items.emplace_back(thing);
        RaiseObjectEvent(thing);
        RaiseEvent();
    }
    /// Removes thing if it is a member.
    void Remove(T* thing) {
        if (!thing || !Contains(thing)) return;
        for (size_t i = 0; i < Items.size(); ++i) {
            if (Items[i].Get() == thing) {
                Items.erase(Items.begin() + static_cast<long>(i));
                break;
            }
        }
        DropEmpty();
        RaiseObjectEvent(thing);
        RaiseEvent();
    }
    bool Contains(const T* thing) const {
        for (const Ref<T>& r : Items)
            if (r.Get() == thing) return true;
        return false;
    }
    void RaiseEvent() { OnEventRaised.Invoke(); }
    void RaiseObjectEvent(T* thing) { OnObjectEventRaised.Invoke(thing); }

private:
    void DropEmpty() {
        for (size_t i = Items.size(); i-- > 0;)
            if (!Items[i]) Items.erase(Items.begin() + static_cast<long>(i));
    }
};

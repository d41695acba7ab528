#include "game/vfx/VFXManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/vfx/VFXData.h"


void VFXManager::Awake() {
    _instance = this;
    m_Instances.clear();
    if (!VFXData) {
        Debug::Log("VFXManager: no effect table set; no effect can be played");
        return;
    }
    const auto& entries = VFXData->Entries;
    if (entries.size() != static_cast<size_t>(kVFXTypeCount))
        Debug::Log(Format("VFXManager: the effect table holds {0} entries, {1} kinds exist", entries.size(),
                          kVFXTypeCount));
    // Sized by the table, not by kVFXTypeCount: with 25 entries the kinds 25 and 26 have no queue,
    // and GetVFX answers null for them.
    m_Instances.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].PoolSize < 1)
            Debug::Log(Format("VFXManager: entry {0} ({1}) has pool size {2}; using 1", i, entries[i].Name,
                              entries[i].PoolSize));
        if (!entries[i].Template)
            Debug::Log(Format("VFXManager: entry {0} ({1}) has no template; its kind is not played", i,
                              entries[i].Name));
        CreateNewInstances(static_cast<int>(i));
    }
}

int VFXManager::PoolSizeOf(int index) const {
    int size = VFXData->Entries[static_cast<size_t>(index)].PoolSize;
    return size < 1 ? 1 : size;
}

// An entry without a template still gets its instances, each with a null Effect, so its queue is
// not empty and GetVFX ends up returning null through Renew.
void VFXManager::CreateNewInstances(int index) {
    const VFXDBEntry& entry = VFXData->Entries[static_cast<size_t>(index)];
    const int count = PoolSizeOf(index);
    for (int k = 0; k < count; ++k) {
        auto vfx = std::make_shared<VFXInstance>();
        vfx->Effect = entry.Template ? CopyTemplate(index) : nullptr;
        vfx->Type = static_cast<VFXType>(index);
        vfx->Index = index;
        m_Instances[static_cast<size_t>(index)].push_back(std::move(vfx));
    }
}

GameObject* VFXManager::CopyTemplate(int index) {
    const VFXDBEntry& entry = VFXData->Entries[static_cast<size_t>(index)];
    GameObject* copy = Instantiate(entry.Template.Get(), nullptr);
    if (copy) copy->SetActive(false);
    return copy;
}

GameObject* VFXManager::Renew(VFXInstance& vfx) {
    // A copy that had an object and lost it was destroyed with whatever it was
    // attached to (a figure, a level). Its place in the ring gets a new copy.
    if (!vfx.Effect.id().valid()) return nullptr;  // never made: the entry has no template
    const VFXDBEntry& entry = VFXData->Entries[static_cast<size_t>(vfx.Index)];
    GameObject* copy = entry.Template ? CopyTemplate(vfx.Index) : nullptr;
    Debug::Log(Format(copy ? "VFXManager: a copy of {0} was destroyed with its parent; made a new one"
                           : "VFXManager: a copy of {0} was destroyed with its parent and its template is gone",
                      entry.Name));
    // Stored even when null: the reference then has no valid id, so later calls stop at the check
    // above and the loss is logged once.
    vfx.Effect = copy;
    return copy;
}

GameObject* VFXManager::Usable(VFXInstance& vfx) {
    GameObject* go = vfx.Effect.Get();
    if (!go) return Renew(vfx);
    if (!go->IsDestroyRequested()) return go;
    // Marked to go at the end of this frame. Inherited from the figure it is
    // attached to: taking it back to the root lifts the mark. Destroyed on its
    // own: it goes, and its place in the ring gets a new copy.
    go->transform()->SetParent(nullptr);
    if (!go->IsDestroyRequested()) return go;
    return Renew(vfx);
}

VFXManager::InstancePtr VFXManager::GetVFX(VFXType type) {
    VFXManager* m = Instance();
    const int index = static_cast<int>(type);
    if (!m) return nullptr;
    if (index < 0 || index >= static_cast<int>(m->m_Instances.size())) {
        m->ReportMissingEntry(index);
        return nullptr;
    }
    auto& queue = m->m_Instances[static_cast<size_t>(index)];
    if (queue.empty()) m->CreateNewInstances(index);
    InstancePtr vfx = queue.front();
    // The front goes to the back, in the queue's own memory.
    std::rotate(queue.begin(), queue.begin() + 1, queue.end());
    GameObject* go = m->Usable(*vfx);
    if (!go) return nullptr;  // never an instance without its effect
    go->SetActive(true);
    return vfx;
}

void VFXManager::ReportMissingEntry(int index) {
    // Once per kind: a table that lacks a row would otherwise log at every play.
    const uint64_t bit = index >= 0 && index < 64 ? uint64_t(1) << index : 0;
    if (bit && (_reportedMissing & bit)) return;
    _reportedMissing |= bit;
    Debug::Log(Format("VFXManager: the effect table has no entry for kind {0}; it is not played", index));
}

VFXManager::InstancePtr VFXManager::PlayVFX(VFXType type, Vector3 position) {
    InstancePtr vfx = GetVFX(type);
    if (vfx)
        if (GameObject* go = vfx->Effect.Get()) go->transform()->SetPosition(position);
    return vfx;
}

VFXManager::InstancePtr VFXManager::PlayVFX(VFXType type, Vector3 position, const std::string& ID) {
    // Must come before the new play: with a pool of one, both plays share the same copy, and
    // stopping afterwards would hide the effect just started.
    StopVFX(ID);
    InstancePtr vfx = PlayVFX(type, position);
    VFXManager* m = Instance();
    if (m && vfx) m->ActiveVFX[ID] = vfx;
    return vfx;
}

void VFXManager::StopVFX(const std::string& ID) {
    VFXManager* m = Instance();
    if (!m) return;
    auto it = m->ActiveVFX.find(ID);
    if (it == m->ActiveVFX.end()) return;
    // Held in a local because erase invalidates the iterator.
    InstancePtr vfx = it->second;
    m->ActiveVFX.erase(it);
    DeactivateVFX(vfx);
}

void VFXManager::DeactivateVFX(const InstancePtr& vfx) {
    if (!vfx) return;
    GameObject* go = vfx->Effect.Get();
    if (!go) return;
    go->transform()->SetPosition(Vector3::zero());
    go->transform()->SetParent(nullptr);
    go->SetActive(false);
}

// Takes the pointer by value so the instance outlives the wait; the object is looked up only
// afterwards, since it may be destroyed meanwhile.
Coroutine VFXManager::DeactivateVFX(InstancePtr vfx, float delayTime) {
    co_await WaitForSeconds(delayTime);
    if (vfx)
        if (GameObject* go = vfx->Effect.Get()) go->SetActive(false);
}

FW_REFLECT(VFXManager) { type.Field("VFXData", &VFXManager::VFXData); }

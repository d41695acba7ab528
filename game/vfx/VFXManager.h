#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/vfx/VFXType.h"

class GameObject;
class VFXData;

/// The pool of visual effects: copies every effect template of the table
/// when created and hands the copies out in strict rotation. During play no
/// effect object is created or destroyed.
class VFXManager : public Behaviour {
public:
    /// One copy of an effect template; owned by its kind's queue.
    class VFXInstance {
    public:
        Ref<GameObject> Effect;
        VFXType Type = VFXType::Debuff_Fire;
        /// Time left while attached to a character (s); for the caller's use.
        float Timer = 0.0f;
        /// The table entry the copy was made from.
        int Index = 0;
    };
    using InstancePtr = std::shared_ptr<VFXInstance>;

    /// The effect table (scene data).
    AssetRef<::VFXData> VFXData;
    /// One queue per table entry, the next copy to serve first and the one
    /// served last at the back; every copy stays in its queue for good.
    std::vector<std::vector<InstancePtr>> m_Instances;
    /// Effects played under an identifier.
    std::unordered_map<std::string, InstancePtr> ActiveVFX;

    void Awake() override;

    /// The next copy of the kind in rotation, activated; null when the kind
    /// cannot be served (no manager, no such entry, no template). A copy that
    /// was destroyed with what it was attached to is replaced by a new one.
    static InstancePtr GetVFX(VFXType type);
    /// GetVFX, then moved to position (its parent is kept).
    static InstancePtr PlayVFX(VFXType type, Vector3 position);
    /// Stops what was played under ID, plays anew and records it under ID.
    static InstancePtr PlayVFX(VFXType type, Vector3 position, const std::string& ID);
    static void StopVFX(const std::string& ID);
    /// Back to the world origin, unparented and hidden; stays in its queue.
    static void DeactivateVFX(const InstancePtr& vfx);
    /// A timed sequence for the caller to start: hides the copy after
    /// delayTime seconds, leaving its place and parent.
    static Coroutine DeactivateVFX(InstancePtr vfx, float delayTime);

private:
    static VFXManager* Instance() { return _instance.Get(); }
    static inline Ref<VFXManager> _instance;

    void CreateNewInstances(int index);
    /// A hidden copy of entry index's template at the scene root.
    GameObject* CopyTemplate(int index);
    /// Gives vfx a new copy when its object was destroyed; logs once per
    /// replaced copy. Null when the entry cannot make one.
    GameObject* Renew(VFXInstance& vfx);
    /// The copy's object, made fit to hand out: one leaving at the end of the
    /// frame is taken back or replaced. Null when the kind cannot be served.
    GameObject* Usable(VFXInstance& vfx);
    /// Logs, once per kind, a play of a kind the effect table lacks.
    void ReportMissingEntry(int index);
    uint64_t _reportedMissing = 0;  // bit per kind already reported
    /// The entry's pool size, at least 1.
    int PoolSizeOf(int index) const;
};

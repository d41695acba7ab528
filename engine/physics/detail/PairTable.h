#pragma once
// Internal to engine/physics: the touching pairs kept from step to step.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

/// Key of a touching pair: the two registration serials (lower first) and
/// whether it is a trigger pair.
struct PairKey {
    uint64_t a = 0, b = 0;
    bool trigger = false;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

inline uint32_t PairHash(const PairKey& k) {
    uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ (k.b + (k.trigger ? 0x632BE59BD9B4E019ull : 0));
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

struct ContactData {
    Vector3 point;
    /// Pointing from b toward a.
    Vector3 normal;
    float distance = 0.0f;
};

struct PairRecord {
    PairKey key;
    /// The step that last saw the pair, and its place in that step's order.
    uint32_t step = 0;
    uint32_t seenAt = 0;
    /// Touching as of the last step that saw the pair.
    bool touching = false;
    /// Touched after the last step already.
    bool was = false;
    /// The two colliders (set when the record is made).
    ObjectId idA, idB;
    // Of a pair that may enter in the step that sees it.
    float minDistance = 1e30f;
    Vector3 relativeVelocity;  // of b minus a
    /// Its points of this step: contactCount from contactsAt in the
    /// world's contact list of the step (kNoContacts: none yet).
    uint32_t contactsAt = kNoContacts;
    uint32_t contactCount = 0;
    static constexpr uint32_t kNoContacts = UINT32_MAX;
};

/// Finds pair records by key: open addressing with linear probing over a
/// power-of-two table. A slot holds a record's index and the key's hash,
/// so that a probe reads a record only on a likely match and the table
/// grows and closes gaps without reading records.
class PairIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    /// The index of key's record in records, or kNone.
    uint32_t Find(const PairKey& key, const std::vector<PairRecord>& records) const;
    /// The index of key's record; when there is none, records that it
    /// will be records[next] (the caller appends it) and sets fresh.
    uint32_t Emplace(const PairKey& key, uint32_t next, const std::vector<PairRecord>& records, bool& fresh);
    /// Forgets the record at index, whose key is key.
    void Erase(const PairKey& key, uint32_t index);
    /// The record of key moved from index from to index to.
    void Relink(const PairKey& key, uint32_t from, uint32_t to);
    size_t size() const { return _count; }

private:
    struct Slot {
        uint32_t record = kNone;
        uint32_t hash = 0;
    };
    /// The slot that holds record index for a key of hash h.
    size_t SlotOf(uint32_t h, uint32_t index) const;
    void Grow();

    std::vector<Slot> _slots;
    size_t _count = 0;
};

/// The pairs that Bullet's manifolds showed, from step to step. Each step
/// sees pairs (Sight), compares them with the last step's, then drops the
/// records it did not see (EndStep). Records are kept in memory between
/// steps, so that a steady scene allocates nothing.
class PairTable {
public:
    void BeginStep();
    /// The record of key. On its first sight this step, first is set,
    /// `was` holds whether it touched after the last step, and the caller
    /// sets the per-step fields.
    /// hint: where the record was found before (the caller's guess, checked);
    /// set to where it is now.
    PairRecord& Sight(const PairKey& key, bool& first, uint32_t& hint);
    /// Records seen this step, in the order of their first sight.
    const std::vector<uint32_t>& seen() const { return _seen; }
    /// Records seen by the last step, in its order (until EndStep).
    const std::vector<uint32_t>& lastSeen() const { return _lastSeen; }
    PairRecord& operator[](uint32_t index) { return _records[index]; }
    /// Whether the record was seen by the step in progress.
    bool SeenNow(const PairRecord& r) const { return r.step == _step; }
    /// This step saw every record, those of the last step included.
    bool AllSeen() const { return _seen.size() == _records.size(); }
    /// Drops the records this step did not see.
    void EndStep();
    size_t size() const { return _records.size(); }

private:
    std::vector<PairRecord> _records;
    PairIndex _index;
    std::vector<uint32_t> _seen, _lastSeen;
    uint32_t _step = 0;
};

// The lookups run for every manifold of every step; inline.

inline uint32_t PairIndex::Find(const PairKey& key, const std::vector<PairRecord>& records) const {
    if (_slots.empty()) return kNone;
    const uint32_t h = PairHash(key);
    const size_t mask = _slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = _slots[i];
        if (s.record == kNone) return kNone;
        if (s.hash == h && records[s.record].key == key) return s.record;
    }
}

inline uint32_t PairIndex::Emplace(const PairKey& key, uint32_t next, const std::vector<PairRecord>& records, bool& fresh) {
    if ((_count + 1) * 2 > _slots.size()) Grow();
    const uint32_t h = PairHash(key);
    const size_t mask = _slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& s = _slots[i];
        if (s.record == kNone) {
            s.record = next;
            s.hash = h;
            ++_count;
            fresh = true;
            return next;
        }
        if (s.hash == h && records[s.record].key == key) {
            fresh = false;
            return s.record;
        }
    }
}

inline PairRecord& PairTable::Sight(const PairKey& key, bool& first, uint32_t& hint) {
    uint32_t at = hint;
    if (at >= _records.size() || !(_records[at].key == key)) {
        bool fresh = false;
        at = _index.Emplace(key, static_cast<uint32_t>(_records.size()), _records, fresh);
        if (fresh) {
            PairRecord& nr = _records.emplace_back();
            nr.key = key;
        }
        hint = at;
    }
    PairRecord& r = _records[at];
    first = r.step != _step;
    if (first) {
        // Every record kept from before was seen by the last step.
        r.was = r.touching;
        r.step = _step;
        r.seenAt = static_cast<uint32_t>(_seen.size());
        _seen.push_back(at);
    }
    return r;
}

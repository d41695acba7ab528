#include "engine/physics/detail/PairTable.h"

// ------------------------------------------------------------- PairIndex


size_t PairIndex::SlotOf(uint32_t h, uint32_t index) const {
    const size_t mask = _slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask)
        if (_slots[i].record == index) return i;
}

void PairIndex::Erase(const PairKey& key, uint32_t index) {
    const size_t mask = _slots.size() - 1;
    size_t hole = SlotOf(PairHash(key), index);
    // Close the gap: a later slot of the run moves into the hole unless its
    // home lies after the hole (cyclically up to the slot itself).
    for (size_t j = (hole + 1) & mask; _slots[j].record != kNone; j = (j + 1) & mask) {
        size_t home = _slots[j].hash & mask;
        bool staysBehind = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (staysBehind) continue;
        _slots[hole] = _slots[j];
        hole = j;
    }
    _slots[hole] = Slot();
    --_count;
}

void PairIndex::Relink(const PairKey& key, uint32_t from, uint32_t to) {
    _slots[SlotOf(PairHash(key), from)].record = to;
}

void PairIndex::Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
    const size_t mask = _slots.size() - 1;
    for (const Slot& o : old) {
        if (o.record == kNone) continue;
        size_t i = o.hash & mask;
        while (_slots[i].record != kNone) i = (i + 1) & mask;
        _slots[i] = o;
    }
}

// ------------------------------------------------------------- PairTable

void PairTable::BeginStep() {
    if (++_step == 0) _step = 1;  // 0 marks a record no step has seen
    _seen.clear();
}

void PairTable::EndStep() {
    // From the back, so that the record moved into a gap is one already
    // kept (seen this step).
    for (size_t i = AllSeen() ? 0 : _records.size(); i-- > 0;) {
        if (_records[i].step == _step) continue;
        _index.Erase(_records[i].key, static_cast<uint32_t>(i));
        const size_t last = _records.size() - 1;
        if (i != last) {
            _records[i] = std::move(_records[last]);
            _index.Relink(_records[i].key, static_cast<uint32_t>(last), static_cast<uint32_t>(i));
            _seen[_records[i].seenAt] = static_cast<uint32_t>(i);
        }
        _records.pop_back();
    }
    _lastSeen.swap(_seen);
    _seen.clear();
}

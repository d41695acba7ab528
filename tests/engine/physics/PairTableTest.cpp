#include "engine/physics/detail/PairTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

using Key = std::tuple<uint64_t, uint64_t, bool>;
PairKey ToPair(const Key& k) { return PairKey{std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
Key FromPair(const PairKey& k) { return Key{k.a, k.b, k.trigger}; }

// Steps of a table against a plain model: which pairs each step sees, in
// which order, and which of them touch. The sets come and go in waves, so
// that the table grows, closes gaps and moves records many times.
TEST(PairTable, KeepsEveryRecordAcrossStepsAsAPlainMapWould) {
    std::mt19937 random(7);
    PairTable table;
    std::map<Key, bool> touchingAfterLast;  // the model: pairs seen by the last step
    std::vector<Key> lastOrder;
    std::map<Key, uint32_t> hints;
    for (int step = 0; step < 400; ++step) {
        // A wave: up to ~600 live pairs, then back down to a few; the oldest
        // pairs end and new ones begin all the time, as colliders come and go.
        int live = 1 + (step % 100 < 50 ? step % 100 : 100 - step % 100) * 12;
        std::uniform_int_distribution<int> pick(step * 3, step * 3 + live);
        std::bernoulli_distribution coin(0.5);
        table.BeginStep();
        std::vector<Key> order;
        std::set<Key> seen;
        std::map<Key, bool> touching;
        const int sightings = live + live / 2;  // some pairs are seen twice
        for (int s = 0; s < sightings; ++s) {
            int n = pick(random);
            Key key{uint64_t(n), uint64_t(n) * 3 + 1, n % 3 == 0};
            // The caller's guess of the record's place: right, stale or wild.
            auto known = hints.find(key);
            uint32_t hint = known != hints.end() && coin(random) ? known->second : uint32_t(pick(random));
            bool first = false;
            PairRecord& r = table.Sight(ToPair(key), first, hint);
            ASSERT_TRUE(r.key == ToPair(key));
            ASSERT_EQ(&table[hint], &r);
            hints[key] = hint;
            ASSERT_EQ(first, seen.insert(key).second) << "step " << step;
            if (!first) continue;
            order.push_back(key);
            auto before = touchingAfterLast.find(key);
            ASSERT_EQ(r.was, before != touchingAfterLast.end() && before->second) << "step " << step;
            r.touching = coin(random);
            touching[key] = r.touching;
        }
        std::vector<Key> seenKeys, lastKeys;
        for (uint32_t i : table.seen()) seenKeys.push_back(FromPair(table[i].key));
        for (uint32_t i : table.lastSeen()) lastKeys.push_back(FromPair(table[i].key));
        ASSERT_EQ(seenKeys, order) << "step " << step;
        ASSERT_EQ(lastKeys, lastOrder) << "step " << step;
        // What the last step saw and this one did not is still readable
        // before the step ends (for exits), with its last touching state.
        for (uint32_t i : table.lastSeen()) {
            const PairRecord& r = table[i];
            if (!table.SeenNow(r)) {
                ASSERT_EQ(r.touching, touchingAfterLast.at(FromPair(r.key)));
            }
        }
        table.EndStep();
        ASSERT_EQ(table.size(), order.size()) << "step " << step;
        touchingAfterLast = touching;
        lastOrder = order;
    }
}

TEST(PairTable, AStepThatSeesNothingEmptiesIt) {
    PairTable table;
    bool first = false;
    table.BeginStep();
    uint32_t hint = PairIndex::kNone;
    for (uint64_t i = 0; i < 100; ++i) table.Sight(PairKey{i, i + 1, false}, first, hint).touching = true;
    table.EndStep();
    table.BeginStep();
    table.EndStep();
    EXPECT_EQ(table.size(), 0u);
    // A pair that comes back is new: it did not touch after the last step.
    table.BeginStep();
    hint = 5;  // where the old record of this key was
    PairRecord& r = table.Sight(PairKey{5, 6, false}, first, hint);
    EXPECT_TRUE(first);
    EXPECT_FALSE(r.was);
}

}  // namespace

#pragma once
#include <string>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/scene/Ref.h"

class GameObject;

/// The effect table: one entry per effect kind, in the order of the kinds'
/// values.
class VFXData : public DataAsset {
public:
    struct VFXDBEntry {
        /// A label for the table's author; the pool does not read it.
        std::string Name;
        /// The effect to copy.
        Ref<GameObject> Template;
        /// Copies made when the pool is built (at least 1).
        int PoolSize = 6;
    };

    std::vector<VFXDBEntry> Entries;

    /// What is wrong with the table, one line per problem (empty when
    /// sound): a missing or extra entry, a missing template, a pool size
    /// below 1. For the asset checker.
    std::vector<std::string> Check() const;
};

using VFXDBEntry = VFXData::VFXDBEntry;

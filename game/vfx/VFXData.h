#pragma once
#include <string>
#include <vector>

class GameObject;

/// The effect table: one entry per effect kind, in the order of the kinds'
/// values.
class VFXData {
public:
    struct VFXDBEntry {
        /// A label for the table's author; the pool does not read it.
        std::string Name;
        /// The effect to copy.
        const GameObject* Template = nullptr;
        /// Copies made when the pool is built (at least 1).
        int PoolSize = 6;
    };

    std::vector<VFXDBEntry> Entries;
};

using VFXDBEntry = VFXData::VFXDBEntry;

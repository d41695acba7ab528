/*
 * Validates the effect table by position, since an entry's index is its kind, and collects the
 * problems it finds instead of stopping at the first.
 */
#include "game/vfx/VFXData.h"

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/vfx/VFXType.h"

std::vector<std::string> VFXData::Check() const {
    std::vector<std::string> problems;
    if (Entries.size() != static_cast<size_t>(kVFXTypeCount))
        problems.push_back(Format("holds {0} entries; there are {1} effect kinds", Entries.size(), kVFXTypeCount));
    for (size_t i = 0; i < Entries.size(); ++i) {
        const VFXDBEntry& e = Entries[i];
        // Null past the last kind: in a table of 28, the last entry is labelled "entry 27 (no
        // kind)". A table that is too short is reported only by the size line above.
        const char* kind = VFXTypeName(static_cast<VFXType>(i));
        std::string label = Format("entry {0} ({1})", i, kind ? kind : "no kind");
        if (!e.Template) problems.push_back(label + " has no template");
        if (e.PoolSize < 1) problems.push_back(Format("{0} has pool size {1}; at least 1 is needed", label, e.PoolSize));
    }
    return problems;
}

FW_REFLECT(VFXData::VFXDBEntry) {
    type.Field("Name", &VFXDBEntry::Name).Field("Template", &VFXDBEntry::Template).Field("PoolSize", &VFXDBEntry::PoolSize);
}

FW_REFLECT(VFXData) { type.Field("Entries", &VFXData::Entries); }

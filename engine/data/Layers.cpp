#include "engine/data/Layers.h"

#include "engine/physics/LayerMask.h"

// One table for the whole game: the physics layer names (which scene data
// may extend).
int Layers::NameToLayer(std::string_view name) { return LayerMask::NameToLayer(name); }

std::string Layers::LayerToName(int layer) { return LayerMask::LayerToName(layer); }

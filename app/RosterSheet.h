#pragma once

class Scene;

/// A debug scene for looking at the enemy figures: every enemy kind
/// (Templates/Characters/<kind>) stands on the road in rows by family,
/// goblins in front, then warriors, then the bosses, with the archer beside
/// the goblins for scale, seen from the game camera's height and distance
/// and labelled with its kind. The figures idle; their own decisions are off.
void BuildRosterSheet(Scene& scene);

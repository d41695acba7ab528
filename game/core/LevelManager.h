#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class LevelController;

/// An editor-visible holder of a level reference; nothing reads it.
class LevelManager : public Behaviour {
public:
    static LevelManager* Instance();
    Ref<LevelController> CurrentLevel;

private:
    static inline Ref<LevelManager> _Instance;
};

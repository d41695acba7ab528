/*
 * Reflects AudioListener with an empty body, as the class adds no fields.
 */
#include "engine/audio/AudioListener.h"

#include "engine/data/Reflect.h"

FW_REFLECT(AudioListener) {}

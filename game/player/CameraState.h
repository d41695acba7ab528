#pragma once

/// The camera's view of the phase of play.
enum class CameraState : int { Start = 0, Gameplay = 1, Boss = 2, Chest = 3, Boss3D = 4 };

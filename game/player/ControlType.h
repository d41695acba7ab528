#pragma once

/// How the player steers.
enum class ControlType : int { Slide = 0, Circular = 1, Joystick = 2, Tap = 3 };

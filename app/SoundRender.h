#pragma once
#include <cstdio>
#include <string>

/// `fletchway --render-sounds DIR`: renders every sound (`Sounds/*.json`) and
/// music loop (`Music/*.json`) of the assets folder as the game does at
/// start, and writes each as a 16-bit WAV file, DIR/Sounds/NAME.wav and
/// DIR/Music/NAME.wav, to be listened to and measured. Prints one line per
/// file (length, peak) on report (null: nothing); returns 0, or 1 when a
/// file cannot be written or a definition renders to nothing.
int RenderSounds(const std::string& dir, std::FILE* report = stdout);

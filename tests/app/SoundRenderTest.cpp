#include "app/SoundRender.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Resources.h"
#include "tests/support/TempDir.h"

namespace {
AudioClip ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AudioClip::FromWavBytes(path, bytes.data(), bytes.size());
}
}  // namespace

// `fletchway --render-sounds DIR` writes every sound and loop of the assets
// as the game renders them; each sound begins and ends at silence (no click
// at either end), and each loop is long enough to be music.
TEST(SoundRenderTest, EverySoundAndLoopIsWrittenAndNoSoundClicks) {
    TempDir dir;
    ASSERT_EQ(RenderSounds(dir.path(), nullptr), 0);
    int files = 0;
    for (const char* folder : {"Sounds", "Music"}) {
        for (const auto& e : std::filesystem::directory_iterator(Resources::AssetsDir() + "/" + folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = e.path().stem().string();
            const AudioClip wav = ReadWav(dir / (std::string(folder) + "/" + name + ".wav"));
            ASSERT_FALSE(wav.empty()) << folder << "/" << name;
            ++files;
            if (std::string(folder) == "Music") {
                EXPECT_GT(wav.length(), 4.0f) << name;
                continue;
            }
            EXPECT_LT(std::abs(wav.samples.front()), 330) << name << " starts with a click";
            EXPECT_LT(std::abs(wav.samples.back()), 330) << name << " ends with a click";
        }
    }
    EXPECT_GT(files, 40);
}

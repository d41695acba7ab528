#include "engine/audio/Synthesised.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/data/Resources.h"

namespace {

// Results asked for while the worker makes others, from the last to the
// first: each is made exactly once and is its own.
TEST(SynthesisedTest, EachResultIsMadeOnceWhicheverThreadGetsToItFirst) {
    std::atomic<int> made{0};
    std::vector<Synthesised<int>> results;
    for (int i = 0; i < 300; ++i)
        results.push_back(Synthesised<int>::Later([i, &made] {
            ++made;
            std::vector<int> work(2000, i);  // long enough for the threads to meet
            int sum = 0;
            for (int v : work) sum += v;
            return std::make_shared<const int>(sum / 2000);
        }));
    for (int i = 299; i >= 0; --i) {
        ASSERT_TRUE(results[static_cast<size_t>(i)].Get());
        EXPECT_EQ(*results[static_cast<size_t>(i)].Get(), i);
    }
    EXPECT_EQ(made.load(), 300);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(*results[static_cast<size_t>(i)].Get(), i);  // and kept
    EXPECT_EQ(made.load(), 300);
}

// Every sound and piece of the game, loaded (made in the background), is
// sample for sample what rendering its definition on this thread gives.
TEST(SynthesisedTest, TheGamesSoundsMadeInTheBackgroundAreTheOnesRenderedHere) {
    int compared = 0;
    for (const char* folder : {"Sounds", "Music"})
        for (const auto& e : std::filesystem::directory_iterator(Resources::AssetsDir() + "/" + folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = std::string(folder) + "/" + e.path().stem().string();
            SCOPED_TRACE(name);
            if (std::string(folder) == "Sounds") {
                auto loaded = Resources::LoadAsset<SoundDefinition>(name);
                ASSERT_TRUE(loaded);
                SoundDefinition here = *loaded;
                here.Render();
                EXPECT_EQ(loaded->clip().samples, here.clip().samples);
                EXPECT_EQ(loaded->clip().sampleRate, here.clip().sampleRate);
                EXPECT_FALSE(here.clip().samples.empty());
            } else {
                auto loaded = Resources::LoadAsset<MusicDefinition>(name);
                ASSERT_TRUE(loaded);
                MusicDefinition here = *loaded;
                here.Render();
                EXPECT_EQ(loaded->score().ToClip().samples, here.score().ToClip().samples);
                EXPECT_GT(here.score().seconds(), 4.0f);
            }
            ++compared;
        }
    EXPECT_GT(compared, 40);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/rendering/Screen.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "tests/game/MainSceneFixture.h"

namespace {

/// Level 1 of the main scene played by a finger that taps to start and
/// then holds the joystick pushed ahead and to the right (the archer runs
/// through the right-hand gate of each pair, never between two), stepped at
/// a given frame rate; what the archer met on the way.
class FrameRateTest : public MainSceneFixture {
protected:
    void TearDown() override {
        MainSceneFixture::TearDown();
        Input::Reset();
    }

    struct Run {
        std::vector<std::string> gates;  // kinds taken, in order
        int trapsSprung = 0;
        float damage = 0.0f;  // health the archer lost
    };

    Run Play(int fps, float seconds) {
        WriteUserDataFile(R"({"level":1})");
        Random::InitState(7);
        Run out;
        if (!Resources::LoadScene("scenes/Main", *scene)) return out;
        const float dt = 1.0f / static_cast<float>(fps);
        const size_t logStart = log->lines.size();
        const Vector2 stick{Screen::width * 0.5f, Screen::height * 0.22f};
        float health = -1.0f;
        const int frames = static_cast<int>(seconds * static_cast<float>(fps));
        // The finger acts at whole seconds, where the frames of 60, 15 and 4 fps
        // all begin, so that every frame rate sees the same touches at the same
        // times: a tap to start at 1 s (lifted at 2 s), then from 3 s the stick
        // held pushed ahead and a little to the right.
        const int second = fps;
        for (int f = 0; f < frames; ++f) {
            if (f == 1 * second) PointerDown(Screen::width * 0.5f, Screen::height * 0.45f);
            if (f == 2 * second) PointerUp();
            if (f == 3 * second) PointerDown(stick.x, stick.y);
            if (f == 4 * second) PointerMove(stick.x + 12.0f, stick.y + 25.0f);
            scene->Step(dt);
            PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
            const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
            if (archer && archer->characterData()) {
                const float h = archer->characterData()->health();
                if (health >= 0.0f && h < health) out.damage += health - h;
                health = h;
            }
        }
        for (size_t i = logStart; i < log->lines.size(); ++i) {
            const std::string& l = log->lines[i];
            if (l.rfind("Use = ", 0) == 0) out.gates.push_back(l.substr(6));
            if (l.size() > 9 && l.compare(l.size() - 9, 9, " Trap Use") == 0) ++out.trapsSprung;
        }
        return out;
    }
};

// The same finger at 60, 15 and 4 frames a second: the archer takes the
// same gates and meets the same enemies (within the longest frame the game
// catches up on, a slow phone plays the level the fast one does).
TEST_F(FrameRateTest, SlowFramesMeetTheSameGatesAndEnemies) {
    const Run at60 = Play(60, 14.0f);
    ASSERT_FALSE(at60.gates.empty()) << "the archer took no gate at 60 fps";
    ASSERT_GT(at60.damage, 0.0f) << "no enemy reached the archer at 60 fps";
    for (int fps : {15, 4}) {
        SCOPED_TRACE(Format("{0} fps", fps));
        TearDown();
        SetUp();
        const Run slow = Play(fps, 14.0f);
        EXPECT_EQ(slow.gates, at60.gates);
        EXPECT_EQ(slow.damage, at60.damage);
        EXPECT_EQ(slow.trapsSprung, at60.trapsSprung);
    }
}

}  // namespace

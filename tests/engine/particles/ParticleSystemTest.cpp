/*
 * Steps particle systems through simulated frames and checks how many particles are out, where
 * they are and whether the system still counts as playing. A test sets the fields, calls Play or
 * activates the object, then advances time; emission happens in the step, not in Play, so counts
 * are read after stepping. Particles are given lifetimes longer than the watched time wherever a
 * count stands for the total emitted. Parent systems pass Play, Stop and Clear on to systems below
 * them, and a stop action waits until those have died out too.
 */
#include "engine/particles/ParticleSystem.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

namespace {

// Shared setup for the tests that need exact counts: with the rate at zero, the burst list alone
// decides how many particles appear.
class ParticleSystemTest : public SceneFixture {
protected:
    /// A system that emits nothing by rate: bursts only, fixed lifetime.
    ParticleSystem* Burst(GameObject* go, int count, float lifetime, float duration = 1.0f) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;  // set up first, then play
        ps->rateOverTime = 0.0f;
        ps->duration = duration;
        ps->startLifetime = MinMaxFloat(lifetime);
        // The values are time, count, cycles and interval. With a single cycle the interval plays
        // no part.
        ps->bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstAtStartComesOutAtTheNextStepAndDiesAfterItsLifetime) {
    struct Case {
        float lifetime;
        int framesAlive;  // whole 1/60 s frames before the particles are gone
    };
    // A lifetime of 0.5 s is 30 frames: the burst shows after frames 1 to 30 and is gone after
    // frame 31. The 0.05 s duration is shorter than each lifetime, so it is the last particle's
    // death that ends isPlaying, not the end of the duration.
    for (Case c : {Case{0.5f, 30}, Case{1.0f, 60}, Case{0.1f, 6}}) {
        SCOPED_TRACE(c.lifetime);
        GameObject* go = Create("fx");
        ParticleSystem* ps = Burst(go, 12, c.lifetime, 0.05f);
        ps->Play();
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_TRUE(ps->isPlaying());
        StepFrames(1);
        EXPECT_EQ(ps->particleCount(), 12);  // drawn in the frame it started
        StepFrames(c.framesAlive - 1);
        EXPECT_EQ(ps->particleCount(), 12);
        StepFrames(1);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_FALSE(ps->IsAlive());
        // Destruction is deferred, so one more frame lets this object go before the next case
        // creates its own.
        Object::Destroy(go);
        StepFrames(1);
    }
}

TEST_F(ParticleSystemTest, RateEmitsOverTheDurationThenStops) {
    GameObject* go = Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 30.0f;
    // Outlives the 1.5 s watched, so no particle dies and the count equals the number emitted.
    ps->startLifetime = MinMaxFloat(5.0f);
    ps->Play();
    StepSeconds(0.5f);
    // 30 per second for 0.5 s gives 15; one either way allows for rounding at frame edges.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 30);  // no more after the duration
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEveryCycle) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 5, 10.0f, 0.5f);
    ps->looping = true;
    ps->Play();
    // Three cycles of 5 give 15. Ending halfway between the starts at 1.0 and 1.5 keeps frame
    // rounding from adding or losing a burst.
    StepSeconds(1.25f);  // cycles start at 0, 0.5, 1.0
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, BurstCyclesAndStartDelay) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 4, 10.0f, 2.0f);
    ps->bursts = {ParticleBurst{0.2f, 4, 3, 0.25f}};  // at 0.2, 0.45, 0.7
    // The delay shifts the whole cycle, so the bursts come 0.7, 0.95 and 1.2 s after Play.
    ps->startDelay = 0.5f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0);
    StepSeconds(0.65f);  // 0.15 s into the cycle
    EXPECT_EQ(ps->particleCount(), 0);
    // Now 0.25 s into the cycle: past the burst at 0.2, short of the one at 0.45.
    StepSeconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 4);
    // Now 0.75 s into the cycle, past the third burst at 0.7. Nothing has died, so 3 x 4 = 12 are
    // out.
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, FreeStandingEffectDisablesItselfAndReplaysWhenReactivated) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 8, 0.5f, 0.1f);
    ps->stopAction = ParticleStopAction::Disable;
    // Needed for the second half, where SetActive(true) alone has to restart the effect.
    ps->playOnAwake = true;
    ps->Play();
    // The duration of 0.1 s is long over, but particles that live 0.5 s are still out, so the
    // object must stay active until they die.
    StepSeconds(0.45f);
    EXPECT_TRUE(go->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(go->activeSelf());

    // the effect pool takes it again: it plays from the start on activation
    go->SetActive(true);
    // Checked before any step: activation itself puts the system back into play, and the particles
    // follow in the next frame.
    EXPECT_TRUE(ps->isPlaying());
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    StepSeconds(0.6f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ParticleSystemTest, DestroyStopActionRemovesTheObject) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 3, 0.2f, 0.1f);
    ps->stopAction = ParticleStopAction::Destroy;
    ps->Play();
    // The Ref turns false once the object is gone. The raw pointers go and ps must not be used
    // after the steps below, so the check goes through the Ref.
    Ref<GameObject> ref(go);
    StepSeconds(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, StopActionWaitsForChildSystemsToPlayOut) {
    GameObject* root = Create("fx");
    ParticleSystem* parent = Burst(root, 2, 0.2f, 0.1f);
    parent->stopAction = ParticleStopAction::Disable;
    // Parenting the transform is what makes this system a child of the first; nothing else links
    // the two.
    GameObject* kid = Create("sparks", root->transform());
    ParticleSystem* child = Burst(kid, 6, 1.0f, 0.1f);

    parent->Play();  // plays the child too
    StepFrames(1);
    EXPECT_EQ(child->particleCount(), 6);
    // About 0.52 s in: the parent's particles (0.2 s) are dead, the child's (1.0 s) are not. The
    // next stretch ends at about 1.12 s, after both.
    StepSeconds(0.5f);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_TRUE(root->activeSelf());  // the child's sparks still fly
    StepSeconds(0.6f);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(ParticleSystemTest, StopAndClearReachChildren) {
    GameObject* root = Create("fx");
    ParticleSystem* parent = Burst(root, 2, 5.0f);
    ParticleSystem* child = Burst(Create("kid", root->transform()), 3, 5.0f);
    // Both systems need a running rate here. With bursts alone nothing would be emitted later
    // anyway, and the steady count after Stop would prove nothing.
    parent->rateOverTime = child->rateOverTime = 20.0f;
    parent->Play();
    StepFrames(3);
    parent->Stop();
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    int before = child->particleCount();
    // Only 13 frames have passed since Play, well inside the 1 s duration, so it is Stop that
    // holds the count. At 20 per second these 10 frames would otherwise add about 3.
    StepFrames(10);
    EXPECT_EQ(child->particleCount(), before);  // no new ones, old ones live on
    // A stopped system is no longer playing but stays alive while particles remain; Clear removes
    // them and ends that too.
    EXPECT_TRUE(parent->IsAlive());
    parent->Clear();
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 500, 5.0f);
    // The burst asks for 500 at once; the cap cuts it to 40 in the same step.
    ps->maxParticles = 40;
    ps->Play();
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 40);
}

// Bad data may ask for absurd amounts; the system fills up to its cap at
// once, without an overflowing count or a walk over billions of cycles.
TEST_F(ParticleSystemTest, AbsurdRatesAndBurstsFillUpToTheCapAndNoMore) {
    struct Case {
        const char* what;
        float rate;
        ParticleBurst burst;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The rate cases carry a burst of count 0, so the rate alone fills the system. In one frame
    // 4e31 per second comes to about 7e29 particles, far beyond an int, so the amount has to be
    // limited before it is converted to a count.
    for (const Case& c : {Case{"rate 4e31", 4e31f, {0, 0, 1, 0}}, Case{"rate inf", inf, {0, 0, 1, 0}},
                          Case{"two billion cycles at one moment", 0, {0, 3, 2000000000, 0}},
                          Case{"two billion cycles apart", 0, {0, 3, 2000000000, 1e-9f}},
                          Case{"a burst of two billion", 0, {0, 2000000000, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = Create("fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->maxParticles = 50;
        ps->rateOverTime = c.rate;
        ps->bursts = {c.burst};
        ps->Play();
        // For the cycles 1e-9 s apart, three frames (0.05 s) span about 50 million of them.
        // Emission has to end at the cap of 50 instead of visiting each one.
        StepFrames(3);
        EXPECT_EQ(ps->particleCount(), 50);
        Object::Destroy(go);
        StepFrames(1);
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndLocalParticlesFollowTheObject) {
    GameObject* local = Create("local");
    GameObject* world = Create("world");
    for (GameObject* go : {local, world}) {
        ParticleSystem* ps = Burst(go, 1, 10.0f);
        // No speed and no radius: the particle starts at rest on the object's origin, so any later
        // offset comes from gravity or from moving the object.
        ps->startSpeed = MinMaxFloat(0.0f);
        ps->shapeRadius = 0.0f;
        ps->gravityModifier = 1.0f;
        ps->simulationSpace = go == local ? ParticleSimulationSpace::Local : ParticleSimulationSpace::World;
        ps->Play();
    }
    StepFrames(60);
    for (GameObject* go : {local, world}) {
        auto* ps = go->GetComponent<ParticleSystem>();
        Vector3 p = ps->ParticleWorldPosition(ps->particles()[0]);
        EXPECT_NEAR(p.y, -0.5f * 9.81f, 0.1f);  // ½ g t² after one second
    }
    // Both objects move after emission and no frame is stepped before the check. The difference
    // therefore lies in how a stored position is read: a local one goes through the object's
    // transform, a world one stands as it is.
    local->transform()->SetPosition(Vector3(10, 0, 0));
    world->transform()->SetPosition(Vector3(10, 0, 0));
    auto x = [](GameObject* go) {
        auto* ps = go->GetComponent<ParticleSystem>();
        return ps->ParticleWorldPosition(ps->particles()[0]).x;
    };
    EXPECT_NEAR(x(local), 10.0f, 1e-4f);
    EXPECT_NEAR(x(world), 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, EffectMovedRightAfterActivationEmitsAtItsNewPlace) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 5, 1.0f);
    // World space matters here: local particles would follow the object to its new place wherever
    // they were emitted, and the test could not tell the difference.
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = MinMaxFloat(0.0f);
    ps->shapeRadius = 0.0f;
    ps->playOnAwake = true;
    go->SetActive(false);
    go->SetActive(true);  // the pool's order: activate, then place
    go->transform()->SetPosition(Vector3(4, 5, 6));
    StepFrames(1);
    // Stops the test if nothing came out, since the loop below would pass on an empty list.
    ASSERT_EQ(ps->particleCount(), 5);
    for (const Particle& p : ps->particles()) EXPECT_EQ(ps->ParticleWorldPosition(p), Vector3(4, 5, 6));
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 1, 1.0f);
    ps->startSize = MinMaxFloat(2.0f);
    ps->startColor = MinMaxColor(Color(1, 1, 1, 1));
    ps->colorOverLifetimeEnabled = true;
    // Colour runs from red to blue while alpha runs from 1 to 0, so at half of the 1 s life red,
    // blue and alpha are each 0.5.
    ps->colorOverLifetime = Gradient({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps->Play();
    StepSeconds(0.5f);
    const Particle& p = ps->particles()[0];
    Color c = ps->ParticleColor(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // The curve scales the start size: 2.0 x 0.5 = 1.0. One frame of age shifts this by about
    // 0.033, hence the wider tolerance.
    EXPECT_NEAR(ps->ParticleSize(p), 1.0f, 0.04f);
}

TEST_F(ParticleSystemTest, RandomRangesStayInsideTheirBounds) {
    GameObject* go = Create("fx");
    ParticleSystem* ps = Burst(go, 200, 1.0f);
    ps->startLifetime = MinMaxFloat(0.5f, 1.5f);
    ps->startSize = MinMaxFloat(0.2f, 0.4f);
    ps->startSpeed = MinMaxFloat(2.0f, 3.0f);
    ps->shape = ParticleShape::Hemisphere;
    ps->Play();
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
        EXPECT_GE(p.startSize, 0.2f);
        EXPECT_LE(p.startSize, 0.4f);
        float speed = p.velocity.magnitude();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        EXPECT_GE(p.velocity.y, 0.0f);  // hemisphere: upward only
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/rendering/Texture2D.h"

namespace {
float AlphaAt(const Texture2D& t, float u, float v) {
    return t.GetPixel(static_cast<int>(u * (t.width - 1)), static_cast<int>(v * (t.height - 1))).a;
}
}  // namespace

// Effect templates name these shapes; each must exist and have the outline
// its name promises (clear corners; solid or hollow middle).
TEST(Texture2DTest, BuiltInEffectShapesAreFoundByNameWithTheirOutline) {
    struct Case {
        const char* name;
        bool solidMiddle;
    };
    for (const Case& c : {Case{"SoftCircle", true}, Case{"Star", true}, Case{"Coin", true}, Case{"Spark", true},
                          Case{"Ring", false}}) {
        SCOPED_TRACE(c.name);
        auto t = Texture2D::Find(c.name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, c.name);
        EXPECT_EQ(t, Texture2D::Find(c.name)) << "made once and shared";
        ASSERT_GT(t->width, 8);
        EXPECT_EQ(t->width, t->height);
        EXPECT_LT(AlphaAt(*t, 0, 0), 0.05f);
        EXPECT_LT(AlphaAt(*t, 1, 1), 0.05f);
        if (c.solidMiddle) EXPECT_GT(AlphaAt(*t, 0.5f, 0.5f), 0.9f);
        else EXPECT_LT(AlphaAt(*t, 0.5f, 0.5f), 0.05f);
    }
    // a ring's band is solid; a star is clear between its points
    EXPECT_GT(AlphaAt(*Texture2D::Find("Ring"), 0.5f, 0.5f + 0.39f), 0.9f);
    EXPECT_LT(AlphaAt(*Texture2D::Find("Star"), 0.5f + 0.3f, 0.5f - 0.4f), 0.05f);
    EXPECT_EQ(Texture2D::Find("NoSuchShape"), nullptr);
}

// Which shader a shape is drawn with: the whole shapes of each kind get their own, anything filled in part the
// full one, so a bar or timer never loses its cut and a card never pays for it.
#include <gtest/gtest.h>

#include "engine/render/ShapeVertex.h"

using namespace engine;

namespace {

struct VariantCase {
    const char* what;
    float kind;
    float amount;
    float method;
    ShapeVariant expected;
};

ShapeVertex Corner(const VariantCase& c) {
    ShapeVertex v;
    v.shape.w = c.kind;
    v.fill.z = c.amount;
    v.fill.w = c.method;
    return v;
}

TEST(ShapeVariantTest, EachShapeGetsTheShaderItsKindAndFillNeed) {
    const VariantCase cases[] = {
        {"solid", 0.0f, 1.0f, 0.0f, ShapeVariant::Solid},
        {"rounded card", 1.0f, 1.0f, 0.0f, ShapeVariant::RoundedRect},
        {"coin", 2.0f, 1.0f, 0.0f, ShapeVariant::Circle},
        {"letter", 3.0f, 1.0f, 0.0f, ShapeVariant::Glyph},
        {"kind a hair off its number", 2.99f, 1.0f, 0.0f, ShapeVariant::Glyph},
        {"unknown kind draws solid, as the full shader does", 7.0f, 1.0f, 0.0f, ShapeVariant::Solid},
        {"health bar cut along x", 1.0f, 0.4f, 0.0f, ShapeVariant::Any},
        {"gauge cut along y", 0.0f, 0.5f, 1.0f, ShapeVariant::Any},
        {"radial timer", 2.0f, 0.25f, 2.0f, ShapeVariant::Any},
        {"empty bar", 1.0f, 0.0f, 0.0f, ShapeVariant::Any},
        {"overfull counts as whole", 1.0f, 1.5f, 0.0f, ShapeVariant::RoundedRect},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapeVariantOf(Corner(c)), c.expected);
    }
}

}  // namespace

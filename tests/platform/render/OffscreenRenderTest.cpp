/*
 * Draws small scenes into bitmaps and checks pixels, whole pictures and frame statistics against
 * what each scene should give. A test places a camera and objects through the fixture, calls
 * Capture() and may then read system->LastFrame(), which describes the latest capture, so figures
 * needed later are copied before the next one. Changes made between two captures show what a
 * setting, a mesh edit or a component does to the picture. Unless a test asks for another size, a
 * picture is 90 x 160 with row 0 at the top, so pixel (45, 80) is its centre.
 */
#include <cstdio>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "platform/render/Bloom.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StaticBatcher.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

// As bytes this is 51, 102, 153, far from kRed in every colour channel, so a pixel check cannot
// mistake one for the other.
const glm::vec4 kSky(0.2f, 0.4f, 0.6f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

using OffscreenRender = RenderFixture;

TEST_F(OffscreenRender, ClearColourFillsThePicture) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    const Bitmap picture = Capture(64, 48);
    ASSERT_EQ(picture.Width(), 64);
    ASSERT_EQ(picture.Height(), 48);
    // First, middle and last row and column: 47 and 63 are the last valid indices of a 64 x 48
    // picture, so a clear that stops short of an edge is noticed.
    for (int y : {0, 24, 47}) {
        for (int x : {0, 32, 63}) {
            EXPECT_TRUE(Near(picture.Pixel(x, y), Bytes(kSky), 1)) << x << "," << y;
        }
    }
    EXPECT_TRUE(system->LastFrame().gpu);
    EXPECT_TRUE(system->LastFrame().hasCamera);
}

TEST_F(OffscreenRender, RedCubeInFrontCoversTheCentre) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    AddRenderer("cube", MeshBuilder::Box(glm::vec3(1.0f)), Material::Create(ShaderKind::Unlit, kRed),
                glm::vec3(0.0f, 0.0f, 4.0f));
    const Bitmap picture = Capture();
    // Two pixels on the cube and one near the corner: the cube must cover the centre without
    // filling the picture.
    EXPECT_TRUE(Near(picture.Pixel(45, 80), Bytes(kRed)));
    EXPECT_TRUE(Near(picture.Pixel(40, 75), Bytes(kRed)));
    EXPECT_TRUE(Near(picture.Pixel(2, 2), Bytes(kSky), 1));
    EXPECT_EQ(system->LastFrame().drawCalls, 1);
    // Six faces of two triangles each; faces turned away from the camera are counted too, since
    // culling them happens after the draw is submitted.
    EXPECT_EQ(system->LastFrame().triangles, 12);
    Screenshot::WritePng(test::PictureFile("arena_render_red_cube.png"), picture);
}

// Objects to the camera's right show on the right; faces seen from behind are culled.
TEST_F(OffscreenRender, OrientationAndFaceCulling) {
    // The camera looks straight down, where LookRotation() takes +z as up. World +x then points to
    // the right of the picture, which is what the green box checks.
    Camera* camera = AddCamera(glm::vec3(0.0f, 6.0f, 0.0f), glm::vec3(0.0f), kSky);
    AddRenderer("floor", MeshBuilder::Plane(glm::vec2(1.0f)), Material::Create(ShaderKind::Unlit, kRed),
                glm::vec3(0.0f));
    AddRenderer("right", MeshBuilder::Box(glm::vec3(0.5f)),
                Material::Create(ShaderKind::Unlit, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)), glm::vec3(1.2f, 0.0f, 0.0f));
    Bitmap above = Capture();
    EXPECT_TRUE(Near(above.Pixel(45, 80), Bytes(kRed))) << "a plane facing the camera is drawn";
    const glm::vec3 right = camera->WorldToScreenPoint(glm::vec3(1.2f, 0.0f, 0.0f), 90.0f, 160.0f);
    EXPECT_GT(right.x, 45.0f);
    // Screen points count y upwards from the bottom while bitmap rows count down from the top, so
    // row = 159 - y in a picture 160 high.
    EXPECT_TRUE(Near(above.Pixel(static_cast<int>(right.x), 159 - static_cast<int>(right.y)), glm::u8vec4(0, 255, 0, 255)));

    // The same plane is now seen from underneath. The green box stands at x = 1.2, away from the
    // centre, so the centre pixel shows the sky if the plane is culled.
    camera->Owner()->SetPosition(glm::vec3(0.0f, -6.0f, 0.0f));
    camera->Owner()->SetRotation(LookRotation(glm::vec3(0.0f, 1.0f, 0.0f)));
    Bitmap below = Capture();
    EXPECT_TRUE(Near(below.Pixel(45, 80), Bytes(kSky), 1)) << "a plane seen from behind is culled";
}

// Editing a mesh after it was drawn reaches the GPU copy on the next frame.
TEST_F(OffscreenRender, MeshEditsReachTheNextFrame) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    // The test keeps its own pointer to the mesh the renderer draws, so the edits below act on
    // that shared mesh and not on a copy.
    MeshPtr mesh = MeshBuilder::Box(glm::vec3(1.0f));
    AddRenderer("cube", mesh, Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)), glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(Near(Capture().Pixel(45, 80), glm::u8vec4(255)));
    // SetColor() takes effect without a call to Changed(), unlike the direct writes through
    // Positions() below. The white material lets the mesh's own colour through unaltered.
    mesh->SetColor(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Near(Capture().Pixel(45, 80), glm::u8vec4(0, 0, 255, 255)));
    // At depth 4 a unit covers about 0.866 * 160 / 4 = 35 pixels, so moving by 3 shifts the box
    // some 104 pixels, well past the 45 between the centre and the right edge.
    for (glm::vec3& p : mesh->Positions()) {
        p.x += 3.0f;
    }
    // Positions() hands out a plain reference, so the mesh cannot notice writes made through it;
    // this call is what tells it that they happened.
    mesh->Changed();
    EXPECT_TRUE(Near(Capture().Pixel(45, 80), Bytes(kSky), 1)) << "the moved box left the centre";
}

TEST_F(OffscreenRender, HiddenRenderersAndInactiveObjectsDrawNothing) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    MeshRenderer* cube = AddRenderer("cube", MeshBuilder::Box(glm::vec3(1.0f)),
                                     Material::Create(ShaderKind::Unlit, kRed), glm::vec3(0.0f, 0.0f, 4.0f));
    struct Case {
        const char* what;
        bool visible;
        bool enabled;
        bool active;
    };
    // Each case turns off exactly one of the three switches and sets the other two back on, so
    // each switch is shown to be enough by itself and no case inherits the one before.
    for (const Case& c : {Case{"hidden", false, true, true}, Case{"disabled", true, false, true},
                          Case{"inactive", true, true, false}}) {
        cube->SetVisible(c.visible);
        cube->SetEnabled(c.enabled);
        cube->Owner()->SetActive(c.active);
        EXPECT_TRUE(Near(Capture().Pixel(45, 80), Bytes(kSky), 1)) << c.what;
        EXPECT_EQ(system->LastFrame().visibleRenderers, 0) << c.what;
    }
    // With all three on again the cube must return, which shows that hiding it lost nothing.
    cube->SetVisible(true);
    cube->SetEnabled(true);
    cube->Owner()->SetActive(true);
    EXPECT_TRUE(Near(Capture().Pixel(45, 80), Bytes(kRed)));
}

// A renderer with a distant mesh draws it where the detail it leaves out would cover under a
// pixel: farther off, or nearer in a smaller picture (60 degrees: a unit at depth one covers
// 0.866 of the picture's height).
TEST_F(OffscreenRender, DistantMeshIsDrawnWhereItsDetailIsUnderAPixel) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    // The two meshes differ in colour and in triangle count, so both the centre pixel and the
    // statistics tell which one was drawn.
    const MeshPtr near = MeshBuilder::Box(glm::vec3(1.0f));
    const MeshPtr distant = MeshBuilder::Plane(glm::vec2(1.0f));
    distant->SetColor(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The plane is built facing +y. Turning it by -90 degrees about x points that side to -z,
    // towards the camera at the origin; without the turn it would be seen edge on.
    glm::mat4 facing = glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    for (glm::vec3& p : distant->Positions()) {
        p = glm::vec3(facing * glm::vec4(p, 1.0f));
    }
    distant->Changed();
    near->SetColor(kRed);
    MeshRenderer* cube = AddRenderer("cube", near, Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)),
                                     glm::vec3(0.0f));
    // detail 0.05: under a pixel beyond depth 0.05 * 0.866 * height
    cube->SetDistantMesh(distant, 0.05f);
    struct Case {
        float depth;
        int height;
        bool distant;
    };
    // The limit is 0.05 * 0.866 * 160 = 6.9 at height 160 and 3.5 at height 80. Depth 5 therefore
    // takes the near mesh in the tall picture and the distant one in the small picture, which
    // shows that picture height counts as well as depth.
    for (const Case& c : {Case{4.0f, 160, false}, Case{9.0f, 160, true}, Case{5.0f, 160, false},
                          Case{5.0f, 80, true}, Case{3.0f, 80, false}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", height " << c.height);
        cube->Owner()->SetPosition(glm::vec3(0.0f, 0.0f, c.depth));
        // Keeps the 9:16 shape of the default picture: 160 gives 90 and 80 gives 45.
        const int width = c.height * 9 / 16;
        const Bitmap picture = Capture(width, c.height);
        EXPECT_TRUE(Near(picture.Pixel(width / 2, c.height / 2), c.distant ? glm::u8vec4(0, 255, 0, 255) : Bytes(kRed)));
        // The plane has 2 triangles and the box 12.
        EXPECT_EQ(system->LastFrame().triangles, c.distant ? 2 : 12);
    }
    // Depth 9 at height 160 chose the distant mesh above, so getting 12 triangles there now can
    // only come from removing it.
    cube->SetDistantMesh(nullptr, 0.05f);
    cube->Owner()->SetPosition(glm::vec3(0.0f, 0.0f, 9.0f));
    Capture();
    EXPECT_EQ(system->LastFrame().triangles, 12) << "without a distant mesh the mesh draws everywhere";
}

// A 20 x 20 floor of rounded tiles: inner tiles share one gradient material, edge tiles another.
struct Floor {
    MaterialPtr inner;
    MaterialPtr edge;
};

// Makes size * size objects, two units apart, that share one tile mesh; sharing the mesh is what
// lets instancing join them. For size 20 the positions run from 2 * (0 - 10) = -20 to 2 * (19 -
// 10) = 18 on both axes.
Floor BuildFloor(int size) {
    Floor floor{std::make_shared<Material>(ShaderKind::VerticalGradient, "tile"),
                std::make_shared<Material>(ShaderKind::VerticalGradient, "edge")};
    floor.inner->SetColor("_UpColor", glm::vec4(0.95f, 0.75f, 0.35f, 1.0f));
    floor.edge->SetColor("_UpColor", glm::vec4(0.45f, 0.8f, 0.95f, 1.0f));
    const MeshPtr tile = MeshBuilder::RoundedBox(glm::vec3(1.9f, 1.0f, 1.9f), 0.12f, 2);
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            // The outermost ring gets the other material: for size 20 that is 400 - 18 * 18 = 76
            // tiles, leaving 324 inner ones.
            const bool edge = x == 0 || z == 0 || x == size - 1 || z == size - 1;
            const glm::vec3 at(2.0f * static_cast<float>(x - size / 2), -0.5f, 2.0f * static_cast<float>(z - size / 2));
            GameObject* object = GameObject::Create("tile");
            object->SetPosition(at);
            object->AddComponent<MeshRenderer>(tile, edge ? floor.edge : floor.inner);
        }
    }
    return floor;
}

TEST_F(OffscreenRender, InstancedFloorMatchesSingleDrawsInAFewCalls) {
    Shader::SetGlobalColor("_BottomColor", glm::vec4(0.1f, 0.1f, 0.3f, 1.0f));
    AddCamera(glm::vec3(0.0f, 24.0f, -22.0f), glm::vec3(0.0f, 0.0f, 2.0f), kSky);
    BuildFloor(20);
    system->SetInstancing(true);
    const Bitmap instanced = Capture(180, 320);
    // A copy, because the capture without instancing replaces the system's last frame before the
    // two are compared.
    const RenderStats batched = system->LastFrame();
    system->SetInstancing(false);
    const Bitmap single = Capture(180, 320);
    const RenderStats one = system->LastFrame();

    EXPECT_EQ(batched.visibleRenderers, 400);
    EXPECT_EQ(batched.batches, 1) << "one mesh under two materials of one kind is one call";
    // Without instancing every renderer that survives culling costs a call of its own, so the two
    // counts must add up to the 400 tiles.
    EXPECT_EQ(one.drawCalls, 400 - one.culledRenderers);
    EXPECT_EQ(batched.triangles, one.triangles);
    // Makes sure that a good part of the floor is in view; with few tiles drawn, the match between
    // the two pictures would prove little.
    EXPECT_GT(one.drawCalls, 100);
    EXPECT_EQ(instanced.Bytes(), single.Bytes()) << "instancing must not change the picture";
    Screenshot::WritePng(test::PictureFile("arena_render_floor.png"), instanced);
}

// Each cube of one mesh wears a colour of its own: a call carries at most 16 materials, so 20
// of them take two calls, every cube keeping its colour.
TEST_F(OffscreenRender, ManyMaterialsOfOneMeshShareCallsAndKeepTheirColours) {
    AddCamera(glm::vec3(0.0f, 0.0f, -12.0f), glm::vec3(0.0f), kSky);
    // One mesh for all 20 cubes, so that only the materials can split the batch.
    const MeshPtr cube = MeshBuilder::Box(glm::vec3(0.8f));
    std::vector<glm::vec3> centres;
    std::vector<glm::vec4> colours;
    for (int i = 0; i < 20; ++i) {
        // Four columns by five rows centred on the origin, 1.6 apart. Cube 7, for instance, stands
        // in column 3 and row 1, at (2.4, -1.6).
        const glm::vec3 at(static_cast<float>(i % 4) * 1.6f - 2.4f, static_cast<float>(i / 4) * 1.6f - 3.2f, 0.0f);
        // No two cubes get the same colour, since blue alone falls by 0.05 with each one. A cube
        // drawn with a neighbour's material would therefore fail its own check.
        const glm::vec4 colour(static_cast<float>(i % 5) * 0.25f, static_cast<float>(i / 5) * 0.3f,
                               1.0f - static_cast<float>(i) * 0.05f, 1.0f);
        AddRenderer("cube", cube, Material::Create(ShaderKind::Unlit, colour), at);
        centres.push_back(at);
        colours.push_back(colour);
    }
    const Bitmap batched = Capture(90, 160);
    // 16 materials fill the first call and the remaining 4 take the second.
    EXPECT_EQ(system->LastFrame().batches, 2);
    const Camera* camera = Camera::Main();
    // Projects each centre to find the pixel to read, again turning the upward y of screen points
    // into a row counted from the top.
    for (size_t i = 0; i < centres.size(); ++i) {
        const glm::vec3 p = camera->WorldToScreenPoint(centres[i], 90.0f, 160.0f);
        EXPECT_TRUE(Near(batched.Pixel(static_cast<int>(p.x), 159 - static_cast<int>(p.y)), Bytes(colours[i])))
            << "cube " << i;
    }
    system->SetInstancing(false);
    EXPECT_EQ(Capture(90, 160).Bytes(), batched.Bytes());
}

// "_BottomColor" is global: one call recolours the lower part of every tile and leaves the tops alone.
TEST_F(OffscreenRender, GlobalBottomColourRecoloursTiles) {
    AddCamera(glm::vec3(0.0f, 0.0f, -6.0f), glm::vec3(0.0f), kSky);
    auto material = std::make_shared<Material>(ShaderKind::VerticalGradient);
    material->SetColor("_UpColor", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    material->SetFloat("_Lighting", 0.0f);
    AddRenderer("tall tile", MeshBuilder::Box(glm::vec3(2.0f, 4.0f, 0.5f)), material, glm::vec3(0.0f));
    // Rows 50 and 110 lie 30 above and 30 below the centre, one in each half of the tile.
    const int x = 45, top = 50, bottom = 110;
    struct Case {
        glm::vec4 bottomColor;
    };
    for (const Case& c : {Case{{1.0f, 0.0f, 0.0f, 1.0f}}, Case{{0.0f, 0.0f, 1.0f, 1.0f}}}) {
        Shader::SetGlobalColor("_BottomColor", c.bottomColor);
        const Bitmap picture = Capture();
        const glm::u8vec4 low = picture.Pixel(x, bottom);
        const glm::u8vec4 high = picture.Pixel(x, top);
        // The zero in the case's colour cancels the other channel: the sum is low.r for the red
        // case and low.b for the blue one.
        EXPECT_GT(low.r * c.bottomColor.r + low.b * c.bottomColor.b, 150.0f) << "the lower part follows the global";
        // Neither bottom colour has any green while the white top is full of it, so green tells
        // how much of _UpColor reaches a row.
        EXPECT_LT(low.g, 100);
        EXPECT_GT(high.g, 150) << "the top keeps _UpColor";
    }
    // Changed after the material has been drawn, so a copy of the old value kept from earlier
    // frames would show here.
    material->SetColor("_UpColor", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    const glm::u8vec4 high = Capture().Pixel(x, top);
    EXPECT_LT(high.r, 100);
    EXPECT_GT(high.g, 150) << "the material's _UpColor changes every renderer sharing it";
}

TEST_F(OffscreenRender, PngIsWrittenAndReadsBackTheSamePicture) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    AddRenderer("ball", MeshBuilder::Sphere(1.0f), Material::Create(ShaderKind::Lit, kRed),
                glm::vec3(0.0f, 0.0f, 4.0f));
    const test::TempDir folder;
    const std::string path = folder.File("round_trip.png");
    // An ASSERT, because everything below needs the file. The scene stays untouched until the
    // direct capture, and PNG is lossless, so the bytes must match exactly.
    ASSERT_TRUE(offscreen->CapturePng(72, 128, path));
    Bitmap read;
    ASSERT_TRUE(Screenshot::ReadPng(path, read));
    const Bitmap direct = Capture(72, 128);
    EXPECT_EQ(read.Width(), 72);
    EXPECT_EQ(read.Height(), 128);
    EXPECT_EQ(read.Bytes(), direct.Bytes());
    // A missing file and a folder that does not exist must be reported by returning false.
    EXPECT_FALSE(Screenshot::ReadPng(folder.File("no_such_picture.png"), read));
    EXPECT_FALSE(Screenshot::WritePng("/nonexistent-dir/x.png", direct));
}

// With multisampling a slanted edge gets blended pixels; without, every pixel is either colour.
TEST_F(OffscreenRender, MultisamplingSoftensEdges) {
    // Black behind a white cube: without blending the red channel is either 0 or 255, so anything
    // in between comes from smoothing.
    Camera* camera = AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    MeshRenderer* cube = AddRenderer("cube", MeshBuilder::Box(glm::vec3(1.5f)),
                                     Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)), glm::vec3(0.0f, 0.0f, 4.0f));
    // Upright edges would run along the pixel grid and give little to blend; a turn of 20 degrees
    // about the viewing axis makes them cross it.
    cube->Owner()->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    auto blended = [](const Bitmap& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const int v = picture.Pixel(x, y).r;
                // The margins of 10 at both ends ignore rounding. With 4 samples, a pixel one
                // quarter covered averages to about 64 and is counted.
                count += v > 10 && v < 245 ? 1 : 0;
            }
        }
        return count;
    };
    camera->SetAllowMSAA(false);
    EXPECT_EQ(blended(Capture()), 0);
    EXPECT_EQ(system->LastFrame().msaaSamples, 0);
    camera->SetAllowMSAA(true);
    camera->SetMsaaSamples(4);
    EXPECT_GT(blended(Capture()), 20);
    EXPECT_EQ(system->LastFrame().msaaSamples, 4);
}

// A context opened in the background with its first picture's buffers and passes made there
// (the tour's start) draws the same picture as one that made them in the first frame.
TEST_F(OffscreenRender, PictureIsTheSameWhenItsBuffersWereMadeWhileOpening) {
    // Multisampling, bloom, and lit and unlit materials are all in use, so that the comparison
    // covers the buffers and passes each of them needs.
    Camera* camera = AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec4(0.1f, 0.0f, 0.2f, 1.0f));
    camera->SetAllowMSAA(true);
    camera->SetMsaaSamples(4);
    camera->Owner()->AddComponent<Bloom>();
    auto glow = Material::Create(ShaderKind::Unlit, glm::vec4(1.0f, 0.8f, 0.6f, 1.0f));
    glow->EnableKeyword("_EMISSION");
    glow->SetColor("_EmissionColor", glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    AddRenderer("lamp", MeshBuilder::Sphere(0.5f), glow, glm::vec3(0.0f, 0.0f, 6.0f));
    MeshRenderer* cube = AddRenderer("cube", MeshBuilder::Box(glm::vec3(1.5f)),
                                     Material::Create(ShaderKind::Lit, glm::vec4(0.3f, 0.7f, 0.4f, 1.0f)),
                                     glm::vec3(1.0f, -1.5f, 5.0f));
    cube->Owner()->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    const Bitmap madeInTheFrame = Capture();

    // Releases the first renderer before the second is made. Assignment alone would construct the
    // new one while the old one still held its context on the same system.
    offscreen.reset();
    // The size and sample count announced here equal those Capture() and the camera will use: 90 x
    // 160 with 4 samples.
    offscreen = std::make_unique<OffscreenRenderer>(*system, OffscreenRenderer::Opening::InBackground,
                                                    OffscreenRenderer::FirstPicture{90, 160, 4});
    const Bitmap madeWhileOpening = Capture();
    EXPECT_EQ(system->LastFrame().msaaSamples, 4);
    EXPECT_TRUE(system->LastFrame().bloom);
    // Sizes are settled first, because the loops read both pictures with the bounds of one.
    ASSERT_EQ(madeWhileOpening.Width(), madeInTheFrame.Width());
    ASSERT_EQ(madeWhileOpening.Height(), madeInTheFrame.Height());
    int differing = 0;
    for (int y = 0; y < madeInTheFrame.Height(); ++y) {
        for (int x = 0; x < madeInTheFrame.Width(); ++x) {
            differing += madeWhileOpening.Pixel(x, y) != madeInTheFrame.Pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Bloom makes what shines past white glow into the dark around it, and only while enabled.
TEST_F(OffscreenRender, BloomGlowsAroundBrightThingsWhenEnabled) {
    GameObject* cameraObject = AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f))->Owner();
    Bloom* bloom = cameraObject->AddComponent<Bloom>();
    auto glow = Material::Create(ShaderKind::Unlit, glm::vec4(1.0f, 0.8f, 0.6f, 1.0f));
    glow->EnableKeyword("_EMISSION");
    // Base and emission together come to 1.6, 1.4 and 1.2, past white in each channel, while the
    // chalk ball stays at exactly 1.
    glow->SetColor("_EmissionColor", glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    AddRenderer("lamp", MeshBuilder::Sphere(0.5f), glow, glm::vec3(0.0f, 0.0f, 6.0f));
    AddRenderer("chalk", MeshBuilder::Sphere(0.5f), Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)),
                glm::vec3(0.0f, 2.2f, 6.0f));
    // A radius of 0.5 at depth 6 covers 0.5 * 0.866 * 160 / 6 = 11.5 pixels, so 16 above the
    // centre is black unless something glows.
    const int x = 45, nearY = 80 - 16;  // just outside the lamp's disc (radius 12 pixels)
    // A newly added Bloom is enabled, so it has to be switched off for the plain picture.
    bloom->SetEnabled(false);
    const Bitmap plain = Capture();
    EXPECT_FALSE(system->LastFrame().bloom);
    bloom->SetEnabled(true);
    const Bitmap glowing = Capture();
    EXPECT_TRUE(system->LastFrame().bloom);
    EXPECT_LT(plain.Pixel(x, nearY).r, 3);
    EXPECT_GT(glowing.Pixel(x, nearY).r, 20);
    EXPECT_TRUE(Near(glowing.Pixel(0, 0), plain.Pixel(0, 0), 2)) << "far from the lamp nothing changes";
    // 2.2 units up at depth 6 is about 51 pixels, and 80 - 51 = 29. The same distance of 16 as for
    // the lamp keeps the two checks comparable.
    const int chalkY = 29 - 16;  // the plain white ball is centred on row 29: just outside it
    EXPECT_LT(glowing.Pixel(x, chalkY).r, 8) << "plain white does not glow";
    Screenshot::WritePng(test::PictureFile("arena_render_bloom.png"), glowing);
}

TEST_F(OffscreenRender, BlobShadowDarkensTheGroundUnderABody) {
    AddCamera(glm::vec3(0.0f, 8.0f, -0.01f), glm::vec3(0.0f), kSky);
    AddRenderer("ground", MeshBuilder::Plane(glm::vec2(8.0f)), Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)),
                glm::vec3(0.0f));
    MeshRenderer* body = AddRenderer("body", MeshBuilder::Sphere(0.5f),
                                     Material::Create(ShaderKind::Unlit, kRed), glm::vec3(0.0f, 2.0f, 0.0f));
    body->SetCastsBlobShadow(true, 2.5f);
    system->SetShadowPlaneHeight(0.0f);
    // On the ground, 8 below the camera, 14 pixels are about 0.8 units. The body is nearer, at
    // depth 6, and its radius covers about 11.5 pixels, so this pixel shows ground and not the
    // ball.
    const int x = 45 + 14, y = 80;  // beside the body, inside its shadow
    const Bitmap shaded = Capture();
    EXPECT_EQ(system->LastFrame().blobShadows, 1);
    // The bare ground is white, so a drop in green can only be the shadow.
    EXPECT_LT(shaded.Pixel(x, y).g, 220);
    EXPECT_TRUE(Near(shaded.Pixel(10, 80), glm::u8vec4(255), 1)) << "away from the body the ground is lit";
    body->SetCastsBlobShadow(false);
    EXPECT_TRUE(Near(Capture().Pixel(x, y), glm::u8vec4(255), 1));
    body->SetCastsBlobShadow(true, 2.5f);
    // A ground callback that returns false overrides the plane height set above: the shadow is
    // left out and does not fall back to height 0.
    system->SetShadowGround([](const glm::vec3&, float&) { return false; });
    EXPECT_TRUE(Near(Capture().Pixel(x, y), glm::u8vec4(255), 1)) << "no ground below: no shadow";
}

// Below level of detail 200 the lit shader stops lighting, so the pixel is the plain colour.
TEST_F(OffscreenRender, ShaderLevelOfDetailCapsTheLighting) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kSky);
    const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
    AddRenderer("cube", MeshBuilder::Box(glm::vec3(1.0f)), Material::Create(ShaderKind::Lit, grey),
                glm::vec3(0.0f, 0.0f, 4.0f));
    Shader::SetGlobalMaximumLOD(100);
    // Half grey is 127.5 in bytes and Bytes() rounds it to 128; the tolerance of 1 also accepts
    // 127.
    EXPECT_TRUE(Near(Capture().Pixel(45, 80), Bytes(grey), 1));
    Shader::SetGlobalMaximumLOD(300);
    EXPECT_FALSE(Near(Capture().Pixel(45, 80), Bytes(grey), 1));
}

TEST_F(OffscreenRender, StaticBatcherMergesSceneryIntoOneDraw) {
    AddCamera(glm::vec3(0.0f, 10.0f, -12.0f), glm::vec3(0.0f), kSky);
    GameObject* scenery = GameObject::Create("scenery");
    // Just two materials for all the pieces, which is why merging can end in two draws.
    auto rock = Material::Create(ShaderKind::Lit, glm::vec4(0.6f, 0.5f, 0.4f, 1.0f));
    auto tree = Material::Create(ShaderKind::Lit, glm::vec4(0.2f, 0.7f, 0.3f, 1.0f));
    for (int i = 0; i < 30; ++i) {
        GameObject* piece = GameObject::Create("piece", scenery);
        // Six columns by five rows, from (-5, -4) for piece 0 to (5, 4) for piece 29.
        piece->SetLocalPosition(glm::vec3(static_cast<float>(i % 6) * 2.0f - 5.0f, 0.0f, static_cast<float>(i / 6) * 2.0f - 4.0f));
        const bool isTree = i % 2 == 0;
        piece->AddComponent<MeshRenderer>(isTree ? MeshBuilder::Cone(0.6f, 1.5f, 12) : MeshBuilder::Icosphere(0.5f, 1),
                                          isTree ? tree : rock);
    }
    // Instancing is off so that the fall in draw calls comes from the merging alone.
    system->SetInstancing(false);
    const Bitmap before = Capture();
    EXPECT_EQ(system->LastFrame().drawCalls, 30 - system->LastFrame().culledRenderers);
    EXPECT_EQ(StaticBatcher::Combine(scenery), 30);
    const Bitmap after = Capture();
    EXPECT_EQ(system->LastFrame().drawCalls, 2);
    int differing = 0;
    for (size_t i = 0; i < before.Bytes().size(); ++i) {
        // Merged geometry can round a little differently, so a byte counts only when it moves by
        // more than 2, and a few such bytes are accepted.
        differing += std::abs(before.Bytes()[i] - after.Bytes()[i]) > 2 ? 1 : 0;
    }
    EXPECT_LT(differing, 20) << "merging must not change the picture";
}

}  // namespace
}  // namespace arena

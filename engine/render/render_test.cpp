/*
 * Checks, without a backend, what the renderer would hand to one: the shapes made by the mesh
 * builders, the materials and blocks held by renderers, and the frames built from small scenes.
 * The scene tests make a camera and some objects, call BuildFrame on a local Frame, then read the
 * batches of its first non-UI pass and the vertex and index lists those batches point into. The
 * capture tests step the loop instead, because captures are served in its render phase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/loop/loop.h"
#include "engine/render/frame.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/system/screen.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"

namespace eng::render {
namespace {

class RenderTest : public testing::AppFixture {
protected:
    // The base fixture is set up first, then the render and camera components are registered,
    // before a test adds them to objects or names them in a template.
    void SetUp() override {
        AppFixture::SetUp();
        RegisterRenderComponents();
        camera::RegisterComponents();
    }
    // The camera stands at z = -10 and is not turned, so it looks along +z and a larger z is
    // farther away. The depth order test relies on this.
    Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Cam");
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        c->SetClearFlags(CameraClear::SolidColor);
        return c;
    }
    // Material i goes to slot i and draws submesh i, so a box needs one material and a nail two.
    MeshRenderer* MakeRenderer(const std::shared_ptr<const Mesh>& mesh, std::vector<std::shared_ptr<Material>> mats,
                               glm::vec3 pos = {}) {
        GameObject* go = GameObject::Create("R");
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(mats));
        return r;
    }
    // The answer refers into the frame, so fetch it again after another BuildFrame. With no scene
    // pass it is an empty pass, and a test that expects batches then fails on its count.
    const Pass& ScenePass(const Frame& f) {
        for (const Pass& p : f.passes) {
            if (!p.ui) return p;
        }
        static Pass none;
        return none;
    }
};

// Winding is ignored and triangles simply add up, so an overlap raises the sum and a gap lowers
// it. A triangle with a corner more than 1e-4 off the plane is left out, which drops the side
// walls.
float MeshArea(const Mesh& m, float z) {
    // area of the triangles lying in the plane z, seen from -z
    float area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        if (std::abs(a.z - z) > 1e-4f || std::abs(b.z - z) > 1e-4f || std::abs(c.z - z) > 1e-4f) continue;
        area += std::abs(glm::cross(b - a, c - a).z) * 0.5f;
    }
    return area;
}

TEST_F(RenderTest, PlateFaceCoversAConcaveOutlineExactlyOnce) {
    // an L shape of area 3: ear clipping must neither leave the notch open nor fill it
    meshes::PlateShape s;
    // The 2 by 2 square less its 1 by 1 notch has area 3. The inward corner is (1, 1): a triangle
    // wrongly cut across it, from (2, 1) to (1, 2), would add 0.5.
    s.outline = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Rounding and bevel are off so that the flat faces keep the whole outline and their area can
    // be compared exactly. Thickness 0.2 centred on z = 0 puts them at -0.1 and 0.1.
    s.rounding = 0;
    s.bevel = 0;
    s.thickness = 0.2f;
    Mesh m = meshes::Plate(s);
    EXPECT_NEAR(MeshArea(m, -0.1f), 3.0f, 1e-3f);
    EXPECT_NEAR(MeshArea(m, 0.1f), 3.0f, 1e-3f);
    // clockwise outlines are turned round, not turned inside out
    std::reverse(s.outline.begin(), s.outline.end());
    EXPECT_NEAR(MeshArea(meshes::Plate(s), -0.1f), 3.0f, 1e-3f);
}

// A repeated point makes an edge of length zero, and normalising such an edge divides by zero. The
// NaN would spread into positions and normals, so both are checked.
TEST_F(RenderTest, PlateFromOutlinesWithRepeatedPointsIsFiniteAndKeepsItsArea) {
    // outlines as data writes them: closed by repeating the first point, or with a point twice
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        float area;
    };
    const Case cases[] = {
        {"closed", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 4.0f},
        {"doubled corner", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        {"all one point", {{1, 1}, {1, 1}, {1, 1}}, 0.0f},
    };
    for (const Case& c : cases) {
        // Pass 0 checks the area with plain corners; pass 2 also runs the rounding and bevel steps
        // over the repeated points.
        for (int rounding : {0, 2}) {
            SCOPED_TRACE(std::string(c.name) + " rounding " + std::to_string(rounding));
            meshes::PlateShape s;
            s.outline = c.outline;
            s.rounding = rounding;
            s.bevel = rounding == 0 ? 0.0f : 0.05f;
            s.thickness = 0.2f;
            Mesh m = meshes::Plate(s);
            for (const Vertex& v : m.vertices) {
                ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
                ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
            }
            // Rounded corners and bevels take away some of the flat face, so the outline's area is
            // expected only without them.
            if (rounding == 0) {
                EXPECT_NEAR(MeshArea(m, -0.1f), c.area, 1e-3f);
            }
        }
    }
}

TEST_F(RenderTest, PlateHolesSitInFrontOfTheFaceAtTheNailPoints) {
    meshes::PlateShape s;
    s.outline = meshes::RectOutline({4, 4});
    s.holes = {{1, 1}, {-1, 0.5f}};
    Mesh m = meshes::Plate(s);
    int darkNearHoles = 0;
    for (const Vertex& v : m.vertices) {
        // Dark vertex colour is how a hole's middle is told from the rest of the plate: a red
        // below 0.25 may occur only at a nail point.
        if (v.color.r < 0.25f) {
            ++darkNearHoles;
            bool atHole = glm::length(glm::vec2(v.position) - s.holes[0]) < 1e-4f ||
                          glm::length(glm::vec2(v.position) - s.holes[1]) < 1e-4f;
            EXPECT_TRUE(atHole);
            // The viewer is on the -z side, so in front means a smaller z than the face at
            // -thickness / 2, here -0.1. At the same depth the hole and the face would compete for
            // the same pixels.
            EXPECT_LT(v.position.z, -s.thickness * 0.5f);
        }
    }
    // One dark vertex for each of the two holes; more would mean that the shading has spread or
    // that a middle is doubled.
    EXPECT_EQ(darkNearHoles, 2);
}

TEST_F(RenderTest, NailHasAHeadAndAShankSlot) {
    Mesh m = meshes::Nail();
    ASSERT_EQ(m.SubmeshCount(), 2);
    EXPECT_GT(m.submeshes[0].count, 0u);
    EXPECT_GT(m.submeshes[1].count, 0u);
    // the head points along +z, the nail's forward; the shank goes back into the plate
    EXPECT_GT(m.boundsMax.z, 0.0f);
    EXPECT_LT(m.boundsMin.z, -0.5f);
    // Sums z over the head's indices, so a shared vertex counts once per triangle using it. Only
    // the sign matters: the head as a whole lies on the +z side.
    float headZ = 0.0f;
    for (std::uint32_t i = 0; i < m.submeshes[0].count; ++i) headZ += m.vertices[m.indices[m.submeshes[0].first + i]].position.z;
    EXPECT_GT(headZ, 0.0f);
}

TEST_F(RenderTest, PropertyBlocksArePerSlotAndLeaveSharedMaterialsAlone) {
    auto mat = materials::Get("Dissolve");
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    // Both renderers hold the same material in both slots, so a value that leaked to another slot,
    // another renderer or the material itself would show below.
    MeshRenderer* a = MakeRenderer(mesh, {mat, mat});
    MeshRenderer* b = MakeRenderer(mesh, {mat, mat});
    MaterialPropertyBlock block;
    // Reading a slot that has no block leaves the block empty rather than filling it with the
    // material's values.
    a->GetPropertyBlock(block, 1);
    EXPECT_TRUE(block.Empty());
    block.SetFloat("_Fill", 0.25f);
    block.SetInt("_DissolveDirection", 2);
    a->SetPropertyBlock(block, 1);
    MaterialPropertyBlock read;
    a->GetPropertyBlock(read, 1);
    EXPECT_FLOAT_EQ(read.GetFloat("_Fill"), 0.25f);
    EXPECT_EQ(read.GetInt("_DissolveDirection"), 2);
    EXPECT_FALSE(a->HasPropertyBlock(0));
    EXPECT_FALSE(b->HasPropertyBlock(1));
    EXPECT_FLOAT_EQ(mat->GetFloat("_Fill"), 1.0f);
    // Still the same material object: setting a block must not give the renderer a copy of its
    // own.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
}

TEST_F(RenderTest, MaterialsMakesThisRenderersOwnCopiesOnce) {
    auto mat = materials::Get("Lit");
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    MeshRenderer* a = MakeRenderer(mesh, {mat});
    // The first call to Materials swaps in a copy and later calls answer that same copy. Were a
    // new one made per call, a colour set through an earlier answer would be lost.
    auto own = a->Materials()[0];
    EXPECT_NE(own, mat);
    EXPECT_EQ(a->Materials()[0], own);
    own->SetColor(glm::vec4(1, 0, 0, 1));
    // The shared material stays white, so other users of it do not turn red.
    EXPECT_EQ(mat->Color(), glm::vec4(1));
}

TEST_F(RenderTest, RenderersThatDifferOnlyInColourShareOneDrawCall) {
    MakeCamera();
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    // copies per colour, as the game makes for each nail colour
    for (int i = 0; i < 10; ++i) {
        // Ten separate material objects, equal but for the colour, so batching has to compare what
        // materials hold and not which object they are.
        auto m = std::make_shared<Material>(Shader::Lit);
        m->SetColor(glm::vec4(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f));
        MakeRenderer(mesh, {m}, {static_cast<float>(i), 0, 0});
    }
    Frame f;
    BuildFrame(f);
    const Pass& p = ScenePass(f);
    ASSERT_EQ(p.batches.size(), 1u);
    // A box has 6 faces of 2 triangles, which is 36 indices, so ten boxes make 360 in the one
    // batch.
    EXPECT_EQ(p.batches[0].count, 10u * 36u);
    // the colours travel in the vertices
    EXPECT_FLOAT_EQ(f.sceneVertices.front().color.r, 0.0f);
    EXPECT_FLOAT_EQ(f.sceneVertices.back().color.r, 0.9f);
}

// A frame after a change draws the scene as it now stands, whatever the frame before kept.
TEST_F(RenderTest, AFrameAfterAChangeDrawsTheSceneAsItNowStands) {
    auto box = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    auto ball = std::make_shared<const Mesh>(meshes::Sphere(0.5f, 4, 6));
    struct Case {
        const char* name;
        std::function<MeshRenderer*(MeshRenderer*)> change;  // answers the renderer now drawn
    };
    const Case cases[] = {
        {"nothing", [](MeshRenderer* r) { return r; }},
        {"moved", [](MeshRenderer* r) { r->GetGameObject()->GetTransform()->SetPosition({3, 1, 0}); return r; }},
        {"parent turned",
         [](MeshRenderer* r) {
             // The child's own position stays (1, 0, 0); only the parent turns. A quarter turn
             // about z carries the box onto the y axis, so watching the child's local values alone
             // would miss the move.
             GameObject* parent = GameObject::Create("P");
             r->GetGameObject()->GetTransform()->SetParent(parent->GetTransform(), false);
             parent->GetTransform()->SetLocalEulerAngles({0, 0, 90});
             return r;
         }},
        {"recoloured",
         [](MeshRenderer* r) {
             MaterialPropertyBlock b;
             b.SetColor("_Color", glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
             r->SetPropertyBlock(b, 0);
             return r;
         }},
        {"mesh swapped",
         [&ball](MeshRenderer* r) {
             r->GetGameObject()->GetComponent<MeshFilter>()->SetMesh(ball);
             return r;
         }},
        {"replaced",
         [this, &ball](MeshRenderer* r) {
             // The old renderer is gone after this call, so the checks must go on with the new one
             // that is returned.
             eng::DestroyImmediate(r->GetGameObject());
             return MakeRenderer(ball, {materials::Get("Lit")}, {-2, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scene. With a single renderer drawn, vertex i of the
        // frame is vertex i of the mesh and can be compared directly.
        for (GameObject* root : GameObject::Roots()) eng::DestroyImmediate(root);
        MakeCamera();
        MeshRenderer* r = MakeRenderer(box, {materials::Get("Lit")}, {1, 0, 0});
        // The same frame is used for all three builds, so data kept from an earlier build has a
        // chance to show up wrongly in the last one.
        Frame f;
        BuildFrame(f);
        BuildFrame(f);  // a settled frame
        r = c.change(r);
        BuildFrame(f);
        const Mesh& mesh = *r->GetGameObject()->GetComponent<MeshFilter>()->GetMesh();
        const glm::mat4 world = r->GetGameObject()->GetTransform()->LocalToWorldMatrix();
        // A block's colour stands in place of the material's; it does not multiply it. The mesh's
        // vertex colour is multiplied in afterwards.
        const glm::vec4 colour = r->PropertyBlock(0) != nullptr ? r->PropertyBlock(0)->GetColor("_Color")
                                                                : materials::Get("Lit")->Color();
        ASSERT_EQ(f.sceneVertices.size(), mesh.vertices.size());
        ASSERT_EQ(f.sceneIndices.size(), mesh.indices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const glm::vec3 at = glm::vec3(world * glm::vec4(mesh.vertices[i].position, 1.0f));
            ASSERT_NEAR(glm::distance(f.sceneVertices[i].position, at), 0.0f, 1e-4f) << "vertex " << i;
            ASSERT_EQ(f.sceneVertices[i].color, mesh.vertices[i].color * colour) << "vertex " << i;
        }
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) ASSERT_EQ(f.sceneIndices[i], mesh.indices[i]);
    }
}

TEST_F(RenderTest, IndicesFollowTheirVerticesWhenAnEarlierRendererGoes) {
    // the second box's vertices move up the list when the first stops drawing
    MakeCamera();
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    MeshRenderer* first = MakeRenderer(mesh, {materials::Get("Lit")}, {0, 0, 0});
    MakeRenderer(mesh, {materials::Get("Lit")}, {0, 0, 4});
    Frame f;
    BuildFrame(f);
    // The first box's vertices leave the list, so the second box now starts at vertex 0. Indices
    // kept from the frame before would still carry the old offset and point past the end.
    first->GetGameObject()->SetActive(false);
    BuildFrame(f);
    ASSERT_EQ(f.sceneVertices.size(), mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->indices.size(); ++i) {
        ASSERT_EQ(f.sceneIndices[i], mesh->indices[i]);
        // Follows each index to its vertex: the box left over is the one at z = 4, so each corner
        // lies 4 beyond its place in the mesh.
        EXPECT_NEAR(f.sceneVertices[f.sceneIndices[i]].position.z, mesh->vertices[mesh->indices[i]].position.z + 4.0f,
                    1e-4f);
    }
}

TEST_F(RenderTest, DissolveValuesFromABlockSplitTheBatchAndReachTheShader) {
    MakeCamera();
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    auto mat = materials::Get("Dissolve");
    MeshRenderer* a = MakeRenderer(mesh, {mat});
    MakeRenderer(mesh, {mat}, {2, 0, 0});
    MaterialPropertyBlock block;
    // Unlike colour, the fill is read from the values a batch points to, so two boxes with
    // different fills cannot share a draw call even with the same material.
    block.SetFloat("_Fill", 0.3f);
    a->SetPropertyBlock(block, 0);
    Frame f;
    BuildFrame(f);
    const Pass& p = ScenePass(f);
    ASSERT_EQ(p.batches.size(), 2u);
    std::vector<float> fills;
    for (const Batch& b : p.batches) fills.push_back(f.values[static_cast<size_t>(b.values)].GetFloat("_Fill"));
    // Sorted because the order of the two batches does not matter here. The box without a block
    // keeps the material's fill of 1.
    std::sort(fills.begin(), fills.end());
    EXPECT_FLOAT_EQ(fills[0], 0.3f);
    EXPECT_FLOAT_EQ(fills[1], 1.0f);
}

TEST_F(RenderTest, SeeThroughDrawsAfterOpaqueFarthestFirst) {
    MakeCamera();
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    auto glass = std::make_shared<Material>(Shader::LitTransparent);
    // The near glass box is made first and the opaque one last, so drawing in creation order would
    // fail. From the camera at z = -10 the distances are 8, 15 and 10.
    MakeRenderer(mesh, {glass}, {0, 0, -2});  // nearer the camera
    MakeRenderer(mesh, {glass}, {0, 0, 5});
    MakeRenderer(mesh, {materials::Get("Lit")}, {0, 0, 0});
    Frame f;
    BuildFrame(f);
    const Pass& p = ScenePass(f);
    // Three renderers but two batches: the glass boxes share a material and follow each other in
    // the sorted order.
    ASSERT_EQ(p.batches.size(), 2u);
    EXPECT_EQ(p.batches[0].shader, Shader::Lit);
    EXPECT_EQ(p.batches[1].shader, Shader::LitTransparent);
    // first see-through vertices belong to the far box
    EXPECT_GT(f.sceneVertices[f.sceneIndices[p.batches[1].first]].position.z, 4.0f);
}

TEST_F(RenderTest, CullingMaskLeavesOtherLayersOut) {
    Camera* cam = MakeCamera();
    auto mesh = std::make_shared<const Mesh>(meshes::Box({1, 1, 1}));
    MeshRenderer* r = MakeRenderer(mesh, {materials::Get("Lit")});
    r->GetGameObject()->SetLayer(layers::kBuildHomeObj);
    // One bit per layer: this mask has all bits set except that of the box's layer.
    cam->SetCullingMask(~(1u << layers::kBuildHomeObj));
    Frame f;
    BuildFrame(f);
    EXPECT_TRUE(ScenePass(f).batches.empty());
    cam->SetCullingMask(layers::kEverything);
    // Building again with the full mask brings the box back, so the mask is read anew for each
    // build and the box was only skipped.
    BuildFrame(f);
    EXPECT_EQ(ScenePass(f).batches.size(), 1u);
}

TEST_F(RenderTest, HeadlessBlurredCaptureComesAfterTheNextFrameAtAQuarterSize) {
    screen::SetSize(720, 1280);
    std::shared_ptr<RenderTexture> first, second;
    RequestBlurredCapture({}, [&](std::shared_ptr<RenderTexture> t) { first = std::move(t); });
    RequestBlurredCapture({}, [&](std::shared_ptr<RenderTexture> t) { second = std::move(t); });
    // The request itself calls nothing; the callback waits for the render phase of the next step.
    EXPECT_FALSE(second);
    StepFrames(1);
    EXPECT_FALSE(first);  // a later request replaces the earlier callback
    ASSERT_TRUE(second);
    // The default divisor is 4, so 720 by 1280 becomes 180 by 320.
    EXPECT_EQ(second->Width(), 180);
    EXPECT_EQ(second->Height(), 320);
    EXPECT_FALSE(CapturePending());
    EXPECT_TRUE(Headless());
    EXPECT_TRUE(LastFrame().passes.empty());  // headless builds nothing
}

TEST_F(RenderTest, CancelledCaptureNeverCalls) {
    bool called = false;
    RequestBlurredCapture({}, [&](std::shared_ptr<RenderTexture>) { called = true; });
    CancelBlurredCapture();
    // Two frames, so a callback that was merely put off by one would be noticed too.
    StepFrames(2);
    EXPECT_FALSE(called);
}

TEST_F(RenderTest, ALevelTemplateDescribesPlatesAndNailsWithoutAModelFile) {
    // The nail lists two materials because its mesh has two submeshes, head and shank; the plate
    // has one.
    auto t = tmpl::Template::Parse(R"({"name": "Item", "children": [
        {"name": "Plate", "components": [
            {"MeshFilter": {"shape": "plate", "outline": [[-1, -1], [1, -1], [1, 1], [-1, 1]], "holes": [[0.5, 0.5]]}},
            {"MeshRenderer": {"materials": ["Transparent"], "color": [0.2, 0.6, 1, 0.8]}}]},
        {"name": "Nail", "pos": [0.5, 0.5, -0.1], "components": [
            {"MeshFilter": {"shape": "nail"}}, {"MeshRenderer": {"materials": ["Lit", "Lit"]}}]}]})");
    ASSERT_TRUE(t);
    std::string error;
    GameObject* item = t->Instantiate(nullptr, &error);
    ASSERT_NE(item, nullptr) << error;
    auto* plate = item->FindChild("Plate")->GetComponent<MeshRenderer>();
    EXPECT_EQ(plate->SharedMaterial(), materials::Get("Transparent"));
    // the template's tint is the renderer's own, through a block
    EXPECT_EQ(plate->PropertyBlock(0)->GetColor("_Color"), glm::vec4(0.2f, 0.6f, 1, 0.8f));
    // The template asks for alpha 0.8. Had the tint been written to the shared material, its own
    // 0.5 would be gone here.
    EXPECT_EQ(materials::Get("Transparent")->Color().a, 0.5f);
    const auto& mesh = item->FindChild("Plate")->GetComponent<MeshFilter>()->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->indices.size(), 0u);
    EXPECT_EQ(item->FindChild("Nail")->GetComponent<MeshFilter>()->GetMesh()->SubmeshCount(), 2);
}

TEST_F(RenderTest, SceneParticlesAreQuadsTurnedToTheCamera) {
    Camera* cam = MakeCamera();
    // With the camera turned by 30 degrees, quads left in the world's x, y plane would have
    // corners at different depths and fail below.
    cam->GetTransform()->SetEulerAngles({0, 30, 0});
    GameObject* go = GameObject::Create("Confetti");
    auto* ps = go->AddComponent<anim::ParticleSystem>();
    // Keeps the system from starting by itself, so the five particles emitted by hand are all
    // there are.
    ps->playOnAwake = false;
    ps->Emit(5);
    ASSERT_EQ(ps->ParticleCount(), 5);
    Frame f;
    BuildFrame(f);
    const Pass& p = ScenePass(f);
    ASSERT_EQ(p.batches.size(), 1u);
    EXPECT_EQ(p.batches[0].shader, Shader::Sprite);
    EXPECT_EQ(p.batches[0].count, 5u * 6u);
    glm::vec3 fwd = cam->GetTransform()->Forward();
    // Each particle takes 4 vertices in a row and 6 indices. Equal depth for the four corners
    // means that the quad is square to the view.
    for (size_t q = 0; q < 5; ++q) {
        const SceneVertex* v = &f.sceneVertices[q * 4];
        // all four corners at one depth along the camera's view
        for (int k = 1; k < 4; ++k) EXPECT_NEAR(glm::dot(v[k].position - v[0].position, fwd), 0.0f, 1e-4f);
    }
}

TEST_F(RenderTest, ASpriteRendererDrawsAWholePictureOfItsOwnAboutItsPivot) {
    MakeCamera();
    auto picture = std::make_shared<assets::Texture>("jpg", "bytes");
    // The size is set by hand, as the bytes are no picture that could be decoded. At 100 pixels to
    // the unit, 300 by 100 gives a quad of 3 by 1.
    picture->SetSize(300, 100);
    struct Case {
        glm::vec2 pivot;
        glm::vec2 low, high;  // the quad's corners in world units, 100 pixels to the unit
    };
    // The object stands at the origin, so the pivot lands there: a middle pivot gives -1.5 to 1.5
    // across, a low corner pivot 0 to 3.
    const Case cases[] = {{{0.5f, 0.5f}, {-1.5f, -0.5f}, {1.5f, 0.5f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}, {3.0f, 1.0f}}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Bg");
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetPicture(std::make_shared<assets::Sprite>("bg", picture, glm::vec4(0, 0, 300, 100), c.pivot));
        Frame f;
        BuildFrame(f);
        ASSERT_EQ(f.sceneVertices.size(), 4u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const SceneVertex& v : f.sceneVertices) {
            lo = glm::min(lo, glm::vec2(v.position));
            hi = glm::max(hi, glm::vec2(v.position));
        }
        EXPECT_NEAR(lo.x, c.low.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.low.y, 1e-4f);
        EXPECT_NEAR(hi.x, c.high.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.high.y, 1e-4f);
        r->SetPicture(nullptr);
        BuildFrame(f);
        EXPECT_TRUE(f.sceneVertices.empty()) << "no picture and no sprite name: nothing to draw";
        // Removed so that the next case's frame again holds just the four vertices of one quad.
        DestroyImmediate(go);
    }
}

TEST_F(RenderTest, SceneParticlesUnderEveryRootDraw) {
    // systems on several top-level objects, with more roots made after them
    MakeCamera();
    struct Root {
        const char* name;
        int particles;  // 0: no system
    };
    // Roots without a system stand between and after those with one, so a search that stops at the
    // first or looks only at the last root finds too few.
    const Root roots[] = {{"Sparks", 3}, {"Board", 0}, {"Smoke", 4}, {"Later", 0}};
    int total = 0;
    for (const Root& r : roots) {
        GameObject* go = GameObject::Create(r.name);
        if (r.particles == 0) continue;
        // The system sits on a child, so the search has to go below the roots as well.
        GameObject* child = GameObject::Create("Emitter", go);
        auto* ps = child->AddComponent<anim::ParticleSystem>();
        ps->playOnAwake = false;
        ps->Emit(r.particles);
        total += r.particles;
    }
    Frame f;
    BuildFrame(f);
    std::uint32_t indices = 0;
    // Added up over the batches, since the two systems may share a draw call or not. The 3 and 4
    // particles need 42 indices in all.
    for (const Batch& b : ScenePass(f).batches) indices += b.shader == Shader::Sprite ? b.count : 0;
    EXPECT_EQ(indices, static_cast<std::uint32_t>(total) * 6u);
}

TEST_F(RenderTest, ACaptureAfterALoopResetStillComes) {
    RequestBlurredCapture({}, [](std::shared_ptr<RenderTexture>) {});
    StepFrames(1);
    // The first capture has already hooked the render phase, and the reset clears the loop. The
    // next request must hook it again, or its callback would wait for good.
    loop::Reset();
    bool called = false;
    RequestBlurredCapture({}, [&](std::shared_ptr<RenderTexture>) { called = true; });
    StepFrames(1);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace eng::render

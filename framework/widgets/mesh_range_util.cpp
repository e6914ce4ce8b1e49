/*
 * Offers two sets of helpers. The first tints renderers through property blocks per material slot,
 * so the shared materials stay unchanged. The second tests whether a target lies in a circle,
 * sector or rectangle, and draws such areas as red meshes: each draw function computes points in
 * world space, Fan turns them into a mesh, and AreaObject hangs that below the given transform.
 */
#include "framework/widgets/mesh_range_util.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace Orvane {

namespace MeshUtil {

eng::render::MeshRenderer* GetRenderer(eng::GameObject* g) {
    return g != nullptr ? g->GetComponent<eng::render::MeshRenderer>() : nullptr;
}

void ChangeMaterialColor(eng::GameObject* g, const glm::vec4& color) {
    ChangeMaterialColor(GetRenderer(g), color, 0);
}

// Colours every slot from index upwards and not just that one: index 1 on a renderer with three
// slots addresses 1 and 2.
void ChangeMaterialColor(eng::render::MeshRenderer* rd, const glm::vec4& color, int index) {
    if (rd == nullptr) return;
    const int slots = static_cast<int>(rd->SharedMaterials().size());
    for (int slot = index; slot < slots; ++slot) {
        eng::render::MaterialPropertyBlock block;
        if (rd->HasPropertyBlock(slot)) {
            // Starts from the slot's present block, so its other properties are kept when it is
            // written back.
            rd->GetPropertyBlock(block, slot);
            const glm::vec4 d = block.GetColor("_Color") - color;
            if (glm::dot(d, d) < 1e-10f) return;
        }
        block.SetColor("_Color", color);
        rd->SetPropertyBlock(block, slot);
    }
}

// Reports only a colour set through a block on slot 0; without a renderer or block the answer is
// all zeros, whatever the material's colour.
glm::vec4 GetMaterialColor(eng::GameObject* g) {
    auto* rd = GetRenderer(g);
    if (rd == nullptr || !rd->HasPropertyBlock(0)) return glm::vec4(0.0f);
    eng::render::MaterialPropertyBlock block;
    rd->GetPropertyBlock(block, 0);
    return block.GetColor("_Color", glm::vec4(0.0f));
}

}  // namespace MeshUtil

namespace RangeUtil {

namespace {

float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A zero vector has no direction. Answering 0 lets Sector accept a target standing exactly on
    // the origin, for any angle and distance that are not negative.
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

glm::vec3 TurnAboutUp(glm::vec3 v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

eng::GameObject* AreaObject(eng::Transform* t, eng::render::Mesh mesh) {
    eng::GameObject* go = eng::GameObject::Create("AttackArea");
    go->GetTransform()->SetPosition({0.0f, 0.1f, 0.0f});
    // Parenting has to come before the vertices are converted, because the parent's rotation and
    // scale change what the object's own space is.
    go->GetTransform()->SetParent(t, true);
    // The vertices are world positions: bring them into the object's own space.
    for (auto& v : mesh.vertices) v.position = go->GetTransform()->InverseTransformPoint(v.position);
    // The bounds must follow the conversion, or they would describe the world positions.
    mesh.RecalculateBounds();
    go->AddComponent<eng::render::MeshFilter>()->SetMesh(
        std::make_shared<eng::render::Mesh>(std::move(mesh)));
    auto material = std::make_shared<eng::render::Material>(eng::render::Shader::Sprite, "Unlit/Color");
    material->SetColor(glm::vec4(1, 0, 0, 1));
    material->SetRenderQueue(eng::render::kQueueOpaque);
    go->AddComponent<eng::render::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// Joins point 0 to each pair k and k + 1 for k from first to last, so last + 1 must be a valid
// index. With last below first it adds no triangles.
eng::render::Mesh Fan(const std::vector<glm::vec3>& points, int first, int last) {
    eng::render::Mesh mesh;
    mesh.BeginSubmesh();
    for (const auto& p : points) {
        eng::render::Vertex v;
        v.position = p;
        mesh.AddVertex(v);
    }
    for (int k = first; k <= last; ++k) {
        mesh.AddTriangle(0, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k + 1));
    }
    return mesh;
}

}  // namespace

bool Circle(const eng::Transform* t1, const eng::Transform* t2, float radius) {
    return glm::distance(t1->Position(), t2->Position()) <= radius;
}

// The angle is the full opening: 90 accepts targets up to 45 degrees to either side of forward.
bool Sector(const eng::Transform* t1, const eng::Transform* t2, float distance, float angle) {
    const glm::vec3 to = t2->Position() - t1->Position();
    return AngleDegrees(t1->Forward(), to) <= angle / 2.0f && glm::length(to) <= distance;
}

bool Rectangle(const eng::Transform* t1, const eng::Transform* t2, float distance, float width) {
    const glm::vec3 v = t2->Position() - t1->Position();
    const glm::vec3 f = glm::normalize(t1->Forward());
    const float ahead = glm::dot(v, f);
    if (ahead < 0.0f) return false;
    // Width is the full width as well: 4 allows 2 to each side. Both distances are projections on
    // the transform's axes.
    const float side = std::abs(glm::dot(v, glm::normalize(t1->Right())));
    return ahead <= distance && side <= width / 2.0f;
}

eng::GameObject* DrawCircleArea(eng::Transform* t, float radius) {
    std::vector<glm::vec3> points;
    points.reserve(100);
    // Steps of 3.6 degrees put 100 points on the rim, the last at 356.4. The fan starts from rim
    // point 0 and not from the centre, so 98 triangles fill the circle.
    for (int k = 0; k < 100; ++k)
        points.push_back(t->Position() + radius * TurnAboutUp(t->Forward(), 3.6f * static_cast<float>(k)));
    return AreaObject(t, Fan(points, 1, 98));
}

eng::GameObject* DrawSectorArea(eng::Transform* t, float distance, float angle) {
    std::vector<glm::vec3> points{t->Position()};
    points.reserve(102);
    for (int k = 1; k <= 101; ++k) {
        // For an angle of 60 the turn runs from -30 at k = 1 to 30 at k = 101, giving 100
        // triangles of 0.6 degrees each around the centre point.
        const float turn = angle / 100.0f * static_cast<float>(k - 1) - angle / 2.0f;
        points.push_back(t->Position() + distance * TurnAboutUp(t->Forward(), turn));
    }
    return AreaObject(t, Fan(points, 1, 100));
}

eng::GameObject* DrawRectangleArea(eng::Transform* t, float distance, float width) {
    const glm::vec3 p = t->Position();
    const glm::vec3 r = t->Right() * (width / 2.0f);
    const glm::vec3 f = t->Forward() * distance;
    // The range 1 to 0 is empty on purpose: Fan only stores the four corners, and the two
    // triangles are added by hand with their own winding.
    eng::render::Mesh mesh = Fan({p + r, p + r + f, p - r + f, p - r}, 1, 0);
    mesh.AddTriangle(0, 2, 1);
    mesh.AddTriangle(0, 3, 2);
    return AreaObject(t, std::move(mesh));
}

}  // namespace RangeUtil

}  // namespace Orvane

#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplies the material colour: baked shading such as hole rims
};

// Triangles in object space; submesh i is drawn with material slot i.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<Range> submeshes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    int SubmeshCount() const { return static_cast<int>(submeshes.size()); }
    // Starts a submesh at the current end of the index list.
    void BeginSubmesh();
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t AddVertex(const Vertex& v);
    void RecalculateBounds();
};

// Meshes built from data: level and home models describe their shapes, never a file of a 3D tool.
namespace meshes {

struct NailShape {
    float headRadius = 0.32f;
    float headHeight = 0.14f;
    float shankRadius = 0.09f;
    float shankLength = 0.9f;
    int segments = 20;
};
// Head along +z at the origin (the way a nail comes out of its plate, its forward), shank
// along -z ending in a point. Submesh 0 the head, 1 the shank.
Mesh Nail(const NailShape& shape = {});

struct PlateShape {
    std::vector<glm::vec2> outline;  // counter-clockwise in x, y
    float thickness = 0.2f;
    float bevel = 0.05f;           // rounded front and back edges
    int rounding = 2;              // corner rounding passes
    std::vector<glm::vec2> holes;  // a hole where each nail goes
    float holeRadius = 0.13f;
};
// Faces -z (the viewer) and +z; centred on z = 0. One submesh.
Mesh Plate(const PlateShape& shape);

// An axis-aligned box centred on the origin; one submesh.
Mesh Box(glm::vec3 size);
// Along y, centred; one submesh.
Mesh Cylinder(float radius, float height, int segments = 24);
Mesh Sphere(float radius, int rings = 12, int segments = 24);
// A quad in x, y facing -z, for sprites in the scene.
Mesh Quad(glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));

// Regular outline helpers for level data.
std::vector<glm::vec2> RectOutline(glm::vec2 size);
std::vector<glm::vec2> CircleOutline(float radius, int segments = 32);

}  // namespace meshes

}  // namespace eng::render

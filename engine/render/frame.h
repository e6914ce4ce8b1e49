#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/render/material.h"
#include "engine/render/textures.h"

namespace eng::ui {
struct DrawItem;
}

namespace eng::render {

struct SceneVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec3 local;  // object space, for the dissolve axis
};

// fx: x which page (0 sprite, 1 glyph alpha), y grey factor, z grey mode, w shine phase (-1 none).
struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec2 local;  // 0..1 across the graphic, for the shine band
    glm::vec4 color;
    glm::vec4 fx;
};

// One draw call: a run of triangles with one shader, texture and set of values.
struct Batch {
    Shader shader = Shader::Ui;
    TextureId texture = 0;
    std::uint32_t first = 0;  // into the pass kind's index list
    std::uint32_t count = 0;
    bool clipped = false;
    glm::vec4 clip{0.0f};  // x, y, width, height in screen pixels
    int values = -1;       // into Frame::values: material values the shader reads
};

struct Pass {
    bool ui = false;
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0.0f};  // pixels
    CameraClear clear = CameraClear::Nothing;
    glm::vec4 clearColor{0.0f};
    glm::vec3 cameraPosition{0.0f};
    std::vector<Batch> batches;
};

// Everything one frame draws, as plain data: built on the CPU, then handed to a
// backend. Tests and the benchmark read it without any GL.
struct Frame {
    glm::ivec2 screen{0};
    std::vector<SceneVertex> sceneVertices;
    std::vector<std::uint32_t> sceneIndices;
    std::vector<UiVertex> uiVertices;
    std::vector<std::uint32_t> uiIndices;
    std::vector<Pass> passes;
    std::vector<PropertySet> values;
    int DrawCalls() const;
    void Clear();
};

// Where the UI's draw list is turned into triangles; particle and trail renderers
// draw through it when the UI reaches them in sorting order.
class UiEmitter {
public:
    explicit UiEmitter(Frame& frame) : frame_(frame) {}
    // Corners lower-left, upper-left, upper-right, lower-right; uv likewise.
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uv)[4], glm::vec4 color, TextureId texture,
              glm::vec4 fx = glm::vec4(0, 0, 0, -1), glm::vec4 local = glm::vec4(0, 0, 1, 1));
    void Triangles(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices, TextureId texture);
    // Starts a new pass when the camera changes; clips break batches.
    void SetState(const void* camera, const glm::mat4& viewProjection, bool clipped, glm::vec4 clip);

private:
    Batch& Current(TextureId texture, bool glyph);
    Frame& frame_;
    bool plainInLast_ = false;  // the last batch holds untextured quads: it must stay on white
    const void* camera_ = reinterpret_cast<const void*>(1);
    bool clipped_ = false;
    glm::vec4 clip_{0.0f};
};

// Draws sorting renderers the UI meets that are not engine/anim's particle systems and
// trails (which are drawn without it).
void SetSortingRendererDrawer(std::function<void(const ui::DrawItem&, UiEmitter&)> drawer);

// Builds the frame: every enabled scene camera in depth order (sky, opaque front to
// back by batch, see-through back to front), then the UI's draw list in its order.
void BuildFrame(Frame& out);

}  // namespace eng::render

/*
 * Turns particle systems and trails into quads for a UiEmitter. DrawAnimRenderer picks the path by
 * the renderer's runtime type; both paths take scale and plane from the object's world matrix,
 * look up a sprite through SpriteFor and map its pixels with Uv. Particles become one square each,
 * while a trail becomes one quad per usable pair of neighbouring points.
 */
#include "engine/render/anim_draw.h"

#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/anim/trail_renderer.h"
#include "engine/render/frame.h"
#include "engine/render/sprites.h"
#include "engine/scene/transform.h"
#include "engine/ui/draw_list.h"

namespace eng::render {

namespace {

constexpr const char* kDefaultParticle = "Common/particle";

bool SpriteFor(const std::string& material, sprites::Frame& out) {
    return (!material.empty() && sprites::Find(material, out)) || sprites::Find(kDefaultParticle, out);
}

glm::vec2 Uv(const sprites::Frame* fr, glm::vec2 px) {
    if (fr == nullptr) return {px.x, 1.0f - px.y};
    glm::vec2 tex = glm::max(fr->textureSize, glm::vec2(1.0f));
    return {(fr->rect.x + px.x) / tex.x, 1.0f - (fr->rect.y + px.y) / tex.y};
}

void DrawParticles(const anim::ParticleSystem& ps, UiEmitter& emit) {
    const Transform* t = ps.GetTransform();
    if (t == nullptr || ps.ParticleCount() == 0) return;
    glm::mat4 m = t->LocalToWorldMatrix();
    // Only the x axis length sets particle size, so a differing y scale does not stretch the
    // squares.
    float scale = glm::length(glm::vec3(m[0]));
    sprites::Frame frame;
    const sprites::Frame* fr = SpriteFor(ps.material, frame) ? &frame : nullptr;
    int cols = std::max(1, ps.sheetColumns), rows = std::max(1, ps.sheetRows);
    glm::vec2 tile = fr != nullptr ? glm::vec2(fr->rect.z / static_cast<float>(cols), fr->rect.w / static_cast<float>(rows))
                                   : glm::vec2(1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rows));
    // quads lie in the canvas plane: its x and y through the system's transform
    glm::vec3 ax = glm::normalize(glm::vec3(m[0])), ay = glm::normalize(glm::vec3(m[1]));
    for (const anim::Particle& p : ps.Particles()) {
        glm::vec3 c = ps.simulationSpace == anim::SimulationSpace::Local ? glm::vec3(m * glm::vec4(p.position, 1.0f))
                                                                          : p.position;
        float h = p.size * scale * 0.5f;
        // Bottom left, top left, top right, bottom right; the uv array must keep this order.
        glm::vec3 corners[4] = {c - ax * h - ay * h, c - ax * h + ay * h, c + ax * h + ay * h, c + ax * h - ay * h};
        // Negative frames become 0 and large ones wrap. On a 4 by 2 sheet, frame 9 becomes 1, and
        // frame 5 lands in column 1 of the bottom row.
        int f = std::max(0, p.frame) % (cols * rows);
        // sheet frames count from the top-left tile; sprite pixels from the bottom left
        glm::vec2 o(static_cast<float>(f % cols) * tile.x, static_cast<float>(rows - 1 - f / cols) * tile.y);
        glm::vec2 uv[4] = {Uv(fr, o), Uv(fr, o + glm::vec2(0, tile.y)), Uv(fr, o + tile), Uv(fr, o + glm::vec2(tile.x, 0))};
        emit.Quad(corners, uv, p.color, fr != nullptr ? fr->texture : 0);
    }
}

void DrawTrail(const anim::TrailRenderer& tr, UiEmitter& emit) {
    const Transform* t = tr.GetTransform();
    auto points = tr.Points();
    if (t == nullptr || points.empty()) return;
    glm::mat4 m = t->LocalToWorldMatrix();
    float scale = glm::length(glm::vec3(m[0]));
    glm::vec3 normal = glm::normalize(glm::vec3(m[2]));  // the strip widens across the canvas plane
    std::vector<glm::vec3> pos;
    std::vector<float> ages;
    for (const anim::TrailPoint& p : points) {
        pos.push_back(p.position);
        ages.push_back(p.age);
    }
    // The object's current position closes the strip at age zero, so even one stored point yields
    // a segment.
    pos.push_back(t->Position());
    ages.push_back(0.0f);
    sprites::Frame frame;
    const sprites::Frame* fr = SpriteFor(tr.material, frame) ? &frame : nullptr;
    glm::vec2 mid = fr != nullptr ? glm::vec2(fr->rect.z, fr->rect.w) * 0.5f : glm::vec2(0.5f);
    // All corners sample the sprite's centre, so its shape never shows along the strip.
    glm::vec2 uv[4] = {Uv(fr, mid), Uv(fr, mid), Uv(fr, mid), Uv(fr, mid)};
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        glm::vec3 d = pos[i + 1] - pos[i];
        if (glm::length(d) < 1e-5f) continue;
        glm::vec3 side = glm::cross(normal, d);
        // A segment running along the normal has no sideways direction, and normalizing a zero
        // vector would give NaN corners.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side);
        float w0 = tr.WidthAt(ages[i]) * scale * 0.5f, w1 = tr.WidthAt(ages[i + 1]) * scale * 0.5f;
        glm::vec4 c = (tr.ColorAt(ages[i]) + tr.ColorAt(ages[i + 1])) * 0.5f;
        glm::vec3 corners[4] = {pos[i] - side * w0, pos[i] + side * w0, pos[i + 1] + side * w1, pos[i + 1] - side * w1};
        emit.Quad(corners, uv, c, fr != nullptr ? fr->texture : 0);
    }
}

}  // namespace

// True means the type was recognised, even if nothing was emitted.
bool DrawAnimRenderer(const ui::DrawItem& item, UiEmitter& emit) {
    if (const auto* ps = dynamic_cast<const anim::ParticleSystem*>(item.renderer)) {
        DrawParticles(*ps, emit);
        return true;
    }
    if (const auto* tr = dynamic_cast<const anim::TrailRenderer*>(item.renderer)) {
        DrawTrail(*tr, emit);
        return true;
    }
    return false;
}

}  // namespace eng::render

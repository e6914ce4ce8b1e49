/*
 * Turns a Frame of plain data into OpenGL ES 3 calls and owns the GL objects needed for that. Draw
 * uploads the frame's vertex and index lists, then walks its passes in order, sending each to the
 * scene or the UI path, and both get their textures from one cache that fills on first use.
 * ReadPixels and BlurScreen work on what Draw left in the default framebuffer, at the size Draw
 * stored, so they have nothing to do before the first Draw. GL state carries over between these
 * steps, so each one sets the depth, blend and scissor state it relies on.
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/render/glyphs.h"
#include "engine/render/render.h"

namespace eng::render {

namespace {

// The locations must match the Attrib calls made for sceneVao_. Positions are already in world
// space here, which is why aPos is passed on unchanged as vWorld for the view direction.
const char* kSceneVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aLocal;
uniform mat4 uViewProj;
out vec3 vNormal; out vec2 vUv; out vec4 vColor; out vec3 vLocal; out vec3 vWorld;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vNormal = aNormal; vUv = aUv; vColor = aColor; vLocal = aLocal; vWorld = aPos;
})";

// In dissolve mode a fragment is kept while its object-space coordinate on the chosen axis is at
// most uFill, and the last uBorder below that takes the flat border colour. With uFill 0.6 and
// uBorder 0.1, 0.7 is discarded, 0.55 gets the border colour and 0.4 is lit. The wrap term keeps
// some light on surfaces edge-on to the light: at dot 0 it still gives 0.5 * 0.25 = 0.125 of the
// light colour.
const char* kSceneFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal; in vec2 vUv; in vec4 vColor; in vec3 vLocal; in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uTexST;
uniform int uMode;  // 0 lit, 1 dissolve, 2 unlit sprite
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uAmbient; uniform vec3 uCamPos;
uniform float uFill; uniform int uAxis; uniform float uBorder; uniform vec4 uBorderColor;
out vec4 frag;
void main() {
  vec4 base = texture(uTex, vUv * uTexST.xy + uTexST.zw) * vColor;
  if (uMode == 2) { if (base.a < 0.01) discard; frag = base; return; }
  float p = uAxis == 0 ? vLocal.x : (uAxis == 2 ? vLocal.z : vLocal.y);
  if (uMode == 1 && p > uFill) discard;
  vec3 v = normalize(uCamPos - vWorld);
  vec3 n = normalize(vNormal);
  if (dot(n, v) < 0.0) n = -n;  // meshes are drawn from both sides
  vec3 l = -uLightDir;
  float diff = max(dot(n, l), 0.0);
  float wrap = max(dot(n, l) * 0.5 + 0.5, 0.0);
  vec3 h = normalize(l + v);
  float spec = pow(clamp(dot(n, h), 0.0, 1.0), 40.0) * 0.25;
  float rim = pow(clamp(1.0 - dot(n, v), 0.0, 1.0), 3.0) * 0.08;  // pow of a rounding-negative base is NaN
  vec3 col = base.rgb * (uAmbient + uLightColor * (diff * 0.75 + wrap * 0.25)) + uLightColor * spec + rim;
  if (uMode == 1 && p > uFill - uBorder) col = uBorderColor.rgb;
  frag = vec4(col, base.a);
})";

// Makes one triangle from gl_VertexID without any vertex buffer: ids 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), which covers the whole viewport. The depth of 0.9999 lies just in front of a
// cleared depth buffer, so the sky passes the depth test there.
const char* kSkyVs = R"(#version 300 es
out float vY;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.9999, 1.0);
})";

// vY runs from 0 at the bottom edge of the viewport to 1 at the top, so the gradient is fixed to
// the screen and does not turn with the camera.
const char* kSkyFs = R"(#version 300 es
precision mediump float;
in float vY;
uniform vec4 uTop; uniform vec4 uBottom;
out vec4 frag;
void main() { frag = vec4(mix(uBottom.rgb, uTop.rgb, smoothstep(0.0, 1.0, vY)), 1.0); })";

// Here aLocal is the position across the graphic, not an object-space point as in the scene
// shader. The locations must match the Attrib calls made for uiVao_.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFx;
uniform mat4 uViewProj;
out vec2 vUv; out vec2 vLocal; out vec4 vColor; out vec4 vFx;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv; vLocal = aLocal; vColor = aColor; vFx = aFx;
})";

// Effects come in per vertex, not as uniforms, so quads with different effects can share a draw
// call. The shine centre is phase * 1.4 - 0.2: phase 0 puts it at -0.2 and phase 1 at 1.2, both
// further than the 0.08 half width from the 0..1 graphic, so the band enters and leaves fully.
// Phase 0.5 puts it at 0.5, the middle. A negative phase skips it.
const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv; in vec2 vLocal; in vec4 vColor; in vec4 vFx;
uniform sampler2D uTex; uniform sampler2D uGlyph;
out vec4 frag;
void main() {
  vec4 c;
  if (vFx.x > 0.5) c = vec4(vColor.rgb, vColor.a * texture(uGlyph, vUv).r);
  else c = texture(uTex, vUv) * vColor;
  if (vFx.y > 0.0) {
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = vFx.z > 0.5 ? c.rgb * 0.45 : vec3(lum);
    c.rgb = mix(c.rgb, grey, vFx.y);
  }
  if (vFx.w >= 0.0) {
    float pos = (vLocal.x + vLocal.y * 0.5) / 1.5;
    float band = 1.0 - smoothstep(0.0, 0.08, abs(pos - (vFx.w * 1.4 - 0.2)));
    c.rgb += vec3(band * 0.5);
  }
  if (c.a < 0.002) discard;
  frag = c;
})";

// Uses the same three-vertex triangle as the sky, with vUv running 0..1 over the visible part so
// the source texture maps exactly onto the target.
const char* kBlurVs = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// pass 0 horizontal, pass 1 vertical: the direction comes in as a uniform
const char* kBlurFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTex; uniform vec2 uStep; uniform float uBlurSize;
out vec4 frag;
void main() {
  vec2 d = uStep * uBlurSize;
  vec4 c = texture(uTex, vUv) * 0.227;
  c += (texture(uTex, vUv + d) + texture(uTex, vUv - d)) * 0.1945;
  c += (texture(uTex, vUv + d * 2.0) + texture(uTex, vUv - d * 2.0)) * 0.1216;
  c += (texture(uTex, vUv + d * 3.0) + texture(uTex, vUv - d * 3.0)) * 0.054;
  c += (texture(uTex, vUv + d * 4.0) + texture(uTex, vUv - d * 4.0)) * 0.0162;
  frag = vec4(c.rgb, 1.0);
})";

// Returns the shader name even when compiling fails. The failure is only logged, and linking a
// program with that shader then fails and is logged as well. The message is cut to fit the buffer.
GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char msg[1024];
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log::Error(std::string("render: shader failed: ") + msg);
    }
    return s;
}

// Like Compile, it logs a failure and still returns the name, so callers get no error value to
// test.
GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char msg[1024];
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::Error(std::string("render: program failed: ") + msg);
    }
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// One cached GL texture. id 0 means not created yet. version is the image version last uploaded
// and matters only for CPU images; fbo is non-zero only for render targets, which are drawn into
// as well as sampled.
struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    GLuint fbo = 0;
};

// The GL context has to be current from construction to destruction, since the constructor, the
// destructor and the methods all issue GL calls.
class GlBackend final : public Backend {
public:
    GlBackend() {
        scene_ = Program(kSceneVs, kSceneFs);
        sky_ = Program(kSkyVs, kSkyFs);
        ui_ = Program(kUiVs, kUiFs);
        blur_ = Program(kBlurVs, kBlurFs);
        // looked up once: a frame sets them for every batch
        loc_bluruBlurSize_ = glGetUniformLocation(blur_, "uBlurSize");
        loc_bluruStep_ = glGetUniformLocation(blur_, "uStep");
        loc_bluruTex_ = glGetUniformLocation(blur_, "uTex");
        loc_sceneuAmbient_ = glGetUniformLocation(scene_, "uAmbient");
        loc_sceneuAxis_ = glGetUniformLocation(scene_, "uAxis");
        loc_sceneuBorder_ = glGetUniformLocation(scene_, "uBorder");
        loc_sceneuBorderColor_ = glGetUniformLocation(scene_, "uBorderColor");
        loc_sceneuCamPos_ = glGetUniformLocation(scene_, "uCamPos");
        loc_sceneuFill_ = glGetUniformLocation(scene_, "uFill");
        loc_sceneuLightColor_ = glGetUniformLocation(scene_, "uLightColor");
        loc_sceneuLightDir_ = glGetUniformLocation(scene_, "uLightDir");
        loc_sceneuMode_ = glGetUniformLocation(scene_, "uMode");
        loc_sceneuTex_ = glGetUniformLocation(scene_, "uTex");
        loc_sceneuTexST_ = glGetUniformLocation(scene_, "uTexST");
        loc_sceneuViewProj_ = glGetUniformLocation(scene_, "uViewProj");
        loc_skyuBottom_ = glGetUniformLocation(sky_, "uBottom");
        loc_skyuTop_ = glGetUniformLocation(sky_, "uTop");
        loc_uiuGlyph_ = glGetUniformLocation(ui_, "uGlyph");
        loc_uiuTex_ = glGetUniformLocation(ui_, "uTex");
        loc_uiuViewProj_ = glGetUniformLocation(ui_, "uViewProj");
        glGenVertexArrays(1, &sceneVao_);
        glGenVertexArrays(1, &uiVao_);
        glGenVertexArrays(1, &emptyVao_);
        glGenBuffers(1, &sceneVbo_);
        glGenBuffers(1, &sceneIbo_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiIbo_);
        // A vertex array remembers its index buffer and, for each attribute, the buffer bound when
        // the pointer was set. Both buffers must therefore be bound before the Attrib calls, and
        // drawing later needs only the vertex array.
        glBindVertexArray(sceneVao_);
        glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo_);
        Attrib(0, 3, sizeof(SceneVertex), offsetof(SceneVertex, position));
        Attrib(1, 3, sizeof(SceneVertex), offsetof(SceneVertex, normal));
        Attrib(2, 2, sizeof(SceneVertex), offsetof(SceneVertex, uv));
        Attrib(3, 4, sizeof(SceneVertex), offsetof(SceneVertex, color));
        Attrib(4, 3, sizeof(SceneVertex), offsetof(SceneVertex, local));
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        Attrib(0, 3, sizeof(UiVertex), offsetof(UiVertex, position));
        Attrib(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
        Attrib(2, 2, sizeof(UiVertex), offsetof(UiVertex, local));
        Attrib(3, 4, sizeof(UiVertex), offsetof(UiVertex, color));
        Attrib(4, 4, sizeof(UiVertex), offsetof(UiVertex, fx));
        // Unbinding keeps later index buffer binds from changing uiVao_.
        glBindVertexArray(0);
        // One opaque white texel: sampling it gives 1, so untextured batches come out in their
        // plain vertex colour without a shader of their own.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        Filter(GL_NEAREST);
        // Lets the texture registry drop this backend's GL copy of a texture. The hook holds a raw
        // this, so it has to be removed before the object goes away.
        textures::SetForgetHook([this](TextureId id) { Forget(id); });
    }

    ~GlBackend() override {
        // Cleared first so that no call can reach Forget while the cache is being torn down.
        textures::SetForgetHook(nullptr);
        for (auto& [id, t] : textures_) Release(t);
        glDeleteTextures(1, &white_);
        GLuint buffers[4] = {sceneVbo_, sceneIbo_, uiVbo_, uiIbo_};
        glDeleteBuffers(4, buffers);
        GLuint vaos[3] = {sceneVao_, uiVao_, emptyVao_};
        glDeleteVertexArrays(3, vaos);
        for (GLuint p : {scene_, sky_, ui_, blur_}) glDeleteProgram(p);
        // Both are created together by EnsureTemp, so they stay 0 if no blur ever ran.
        if (tempFbo_ != 0) glDeleteFramebuffers(1, &tempFbo_);
        if (tempTex_ != 0) glDeleteTextures(1, &tempTex_);
    }

    // Draws the whole frame into the default framebuffer and records its size for ReadPixels and
    // BlurScreen.
    void Draw(const Frame& f) override {
        width_ = f.screen.x;
        height_ = f.screen.y;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        // glClear obeys both the scissor box and the depth mask. DrawUi leaves depth writes off,
        // so without these two lines the last frame's depth would survive the clear.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Meshes are visible from both sides; the scene shader turns the normal towards the camera
        // instead.
        glDisable(GL_CULL_FACE);
        glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
        // All vertices go up once per frame and the batches then index into them. Passing the full
        // size replaces the old storage, so the lists may grow or shrink freely from frame to
        // frame.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.sceneVertices.size() * sizeof(SceneVertex)),
                     f.sceneVertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo_);
        // The index buffer binding belongs to the vertex array, so sceneVao_ must be bound before
        // the upload for the data to land in sceneIbo_.
        glBindVertexArray(sceneVao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.sceneIndices.size() * 4), f.sceneIndices.data(),
                     GL_STREAM_DRAW);
        // Binding uiVao_ brings uiIbo_ with it as the index buffer; only the vertex buffer needs
        // its own bind.
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.uiVertices.size() * sizeof(UiVertex)),
                     f.uiVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.uiIndices.size() * 4), f.uiIndices.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
        // Passes run in list order, and a later pass draws over what earlier ones left.
        for (const Pass& p : f.passes) {
            if (p.ui) DrawUi(f, p);
            else DrawScene(f, p);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // Gives the default framebuffer as tightly packed RGBA with the top row first. Returns false
    // before the first Draw or for an empty screen; w and h are set even then, but rgba is left
    // alone.
    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) override {
        w = width_;
        h = height_;
        if (w <= 0 || h <= 0) return false;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Rows must be packed without padding to match the w * h * 4 buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL reads bottom row first
        std::vector<std::uint8_t> row(static_cast<size_t>(w) * 4);
        // Swaps rows from both ends towards the middle. With h = 5, rows 0 and 4 and rows 1 and 3
        // change places, and row 2 stays where it is.
        for (int y = 0; y < h / 2; ++y) {
            std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * w * 4;
            std::uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
            std::copy(a, a + row.size(), row.data());
            std::copy(b, b + row.size(), a);
            std::copy(row.begin(), row.end(), b);
        }
        return true;
    }

    // Copies the finished screen into target, scaled to its size, and blurs it there. Each
    // iteration goes horizontally into the temporary texture and vertically back, because a
    // texture cannot be sampled while it is being drawn into. The result thus ends up in target
    // for any iteration count, and with 0 it is just the scaled copy.
    void BlurScreen(const BlurSettings& s, RenderTexture& target) override {
        if (width_ <= 0) return;
        GlTexture& t = Target(target);
        int w = target.Width(), h = target.Height();
        // the down-sampling is the copy itself
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        EnsureTemp(w, h);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(blur_);
        glBindVertexArray(emptyVao_);
        glUniform1i(loc_bluruTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        glViewport(0, 0, w, h);
        for (int c = 1; c <= s.iterations; ++c) {
            // The sampling distance grows with each iteration: size 1 and spread 0.5 give 1.5,
            // then 2.0, in texels of the target.
            glUniform1f(loc_bluruBlurSize_, s.size * (1.0f + s.spread * static_cast<float>(c)));
            glBindFramebuffer(GL_FRAMEBUFFER, tempFbo_);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glUniform2f(loc_bluruStep_, 1.0f / static_cast<float>(w), 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glBindTexture(GL_TEXTURE_2D, tempTex_);
            glUniform2f(loc_bluruStep_, 0.0f, 1.0f / static_cast<float>(h));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Drawing goes back to the screen and its full viewport. Depth test and blending stay off,
        // which is fine for the draw paths as they set both themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        glViewport(0, 0, width_, height_);
    }

private:
    // Applies to the vertex array and array buffer bound at the time of the call. Each member is
    // read as floats, so a vertex member of another type would need a different call.
    static void Attrib(GLuint index, GLint size, size_t stride, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
    }
    // Sets up the texture currently bound. The min filter has to be set because GL's default
    // expects mipmaps, which are not made here, and a texture lacking them counts as incomplete.
    static void Filter(GLint f) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void Release(GlTexture& t) {
        if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
        if (t.id != 0) glDeleteTextures(1, &t.id);
        // Zeroed so that the entry reads as not created and a second Release does nothing.
        t = {};
    }

    // Ids that were never drawn have no entry and are ignored. If a forgotten id is drawn again,
    // Texture builds it afresh.
    void Forget(TextureId id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        Release(it->second);
        textures_.erase(it);
    }

    // Gets the GL side of a render target, creating the texture and its framebuffer on first use
    // and leaving the default framebuffer bound after that. The size is taken at creation only; a
    // later call returns the entry as it is.
    GlTexture& Target(const RenderTexture& rt) {
        GlTexture& t = textures_[rt.Id()];
        if (t.id != 0) return t;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Filter(GL_LINEAR);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return t;
    }

    // Keeps one scratch texture for the horizontal blur step. The same size returns at once; a new
    // size reallocates the storage under the same names, so blurring targets of different sizes in
    // turn reallocates every time.
    void EnsureTemp(int w, int h) {
        if (tempTex_ != 0 && tempW_ == w && tempH_ == h) return;
        if (tempTex_ == 0) {
            glGenTextures(1, &tempTex_);
            glGenFramebuffers(1, &tempFbo_);
        }
        glBindTexture(GL_TEXTURE_2D, tempTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Filter(GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, tempFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tempTex_, 0);
        tempW_ = w;
        tempH_ = h;
    }

    // Finds or builds the GL texture for an id. Id 0 and unknown ids give white; otherwise the
    // entry is a render target, a CPU image that may change, or an encoded picture decoded once.
    // Creating or uploading binds to the active texture unit, so callers select the unit first and
    // bind the returned name afterwards.
    GLuint Texture(TextureId id) {
        if (id == 0) return white_;
        const textures::Entry* e = textures::Get(id);
        if (e == nullptr) return white_;
        if (e->target != nullptr) return Target(*e->target).id;
        GlTexture& t = textures_[id];
        if (e->image != nullptr) {
            if (t.id == 0) {
                glGenTextures(1, &t.id);
                glBindTexture(GL_TEXTURE_2D, t.id);
                GLenum fmt = e->image->channels == 1 ? GL_RED : GL_RGBA;
                GLint internal = e->image->channels == 1 ? GL_R8 : GL_RGBA8;
                // Only reserves storage; the pixels follow in the version check below. Size and
                // channel count are fixed here, as later uploads go into this same storage.
                glTexImage2D(GL_TEXTURE_2D, 0, internal, e->image->width, e->image->height, 0, fmt, GL_UNSIGNED_BYTE,
                             nullptr);
                Filter(GL_LINEAR);
                // A value that differs from the image's version, to force the first upload.
                t.version = ~0ull;
            }
            if (t.version != e->image->version) {
                glBindTexture(GL_TEXTURE_2D, t.id);
                // One-channel rows have no padding: a row 5 pixels wide is 5 bytes, while GL's
                // default alignment of 4 would step 8.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e->image->width, e->image->height,
                                e->image->channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, e->image->pixels.data());
                t.version = e->image->version;
            }
            return t.id;
        }
        // Also covers a picture that failed to decode: its placeholder is kept, so the decode and
        // its warning are not repeated for each draw.
        if (t.id != 0) return t.id;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        bool loaded = false;
        if (e->picture) {
            const std::string& bytes = e->picture->Bytes();
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes SDL_image close the stream itself, even when loading fails.
            SDL_Surface* surf = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
            // On little-endian machines this format lies in memory as R, G, B, A, which is the
            // byte order GL_RGBA with unsigned bytes reads.
            SDL_Surface* rgba = surf != nullptr ? SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
            if (rgba != nullptr) {
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
                loaded = true;
                SDL_FreeSurface(rgba);
            } else {
                log::Warning("render: cannot decode " + e->picture->Address() + ": " + IMG_GetError());
            }
            // The converted surface is a separate copy, so the decoded one is freed whether or not
            // the conversion worked.
            if (surf != nullptr) SDL_FreeSurface(surf);
        }
        // Loud magenta marks a picture that is absent or cannot be decoded, and leaves the texture
        // valid to sample.
        if (!loaded) {
            const std::uint8_t magenta[4] = {255, 0, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
        }
        Filter(GL_LINEAR);
        return t.id;
    }

    void Viewport(const Pass& p) {
        glViewport(static_cast<GLint>(p.viewport.x), static_cast<GLint>(p.viewport.y),
                   static_cast<GLsizei>(p.viewport.z), static_cast<GLsizei>(p.viewport.w));
    }

    // Draws one camera's batches in the order given, with the depth test on. That order matters
    // for see-through batches, which do not write depth.
    void DrawScene(const Frame& f, const Pass& p) {
        Viewport(p);
        // glClear ignores the viewport, so the scissor box is what keeps this camera from wiping
        // the rest of the screen.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(p.viewport.x), static_cast<GLint>(p.viewport.y),
                  static_cast<GLsizei>(p.viewport.z), static_cast<GLsizei>(p.viewport.w));
        if (p.clear == CameraClear::SolidColor) {
            glClearColor(p.clearColor.r, p.clearColor.g, p.clearColor.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (p.clear != CameraClear::Nothing) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glm::vec3 light = environment::LightDirection(), lightColor = environment::LightColor();
        glm::vec3 ambient = environment::Ambient();
        for (const Batch& b : p.batches) {
            // An index of -1 means the batch has no material values, and each uniform below falls
            // back to a default.
            const PropertySet* v = b.values >= 0 ? &f.values[static_cast<size_t>(b.values)] : nullptr;
            if (b.shader == Shader::Sky) {
                glUseProgram(sky_);
                glBindVertexArray(emptyVao_);
                glDisable(GL_BLEND);
                // The sky leaves depth untouched, so geometry drawn after it is never hidden
                // behind it, however far away.
                glDepthMask(GL_FALSE);
                glm::vec4 top = v != nullptr ? v->GetColor("_TopColor") : glm::vec4(0.5f);
                glm::vec4 bottom = v != nullptr ? v->GetColor("_BottomColor") : glm::vec4(0.8f);
                glUniform4fv(loc_skyuTop_, 1, glm::value_ptr(top));
                glUniform4fv(loc_skyuBottom_, 1, glm::value_ptr(bottom));
                glDrawArrays(GL_TRIANGLES, 0, 3);
                continue;
            }
            glUseProgram(scene_);
            glBindVertexArray(sceneVao_);
            bool transparent = b.shader == Shader::LitTransparent || b.shader == Shader::Sprite;
            if (transparent) {
                glEnable(GL_BLEND);
                // Alpha is blended with its own factors so that an opaque screen stays opaque:
                // source alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would
                // give 0.25 + 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // See-through surfaces are still hidden by nearer opaque ones, but must not hide
                // what is drawn behind them later.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            // These numbers are the uMode values in kSceneFs; any shader that is neither Dissolve
            // nor Sprite is drawn lit.
            int mode = b.shader == Shader::Dissolve ? 1 : (b.shader == Shader::Sprite ? 2 : 0);
            glUniformMatrix4fv(loc_sceneuViewProj_, 1, GL_FALSE, glm::value_ptr(p.viewProjection));
            glUniform1i(loc_sceneuMode_, mode);
            glUniform3fv(loc_sceneuLightDir_, 1, glm::value_ptr(light));
            glUniform3fv(loc_sceneuLightColor_, 1, glm::value_ptr(lightColor));
            glUniform3fv(loc_sceneuAmbient_, 1, glm::value_ptr(ambient));
            glUniform3fv(loc_sceneuCamPos_, 1, glm::value_ptr(p.cameraPosition));
            glm::vec2 scale = v != nullptr ? v->GetTextureScale("_MainTex") : glm::vec2(1.0f);
            glm::vec2 offset = v != nullptr ? v->GetTextureOffset("_MainTex") : glm::vec2(0.0f);
            glUniform4f(loc_sceneuTexST_, scale.x, scale.y, offset.x, offset.y);
            glUniform1f(loc_sceneuFill_, v != nullptr ? v->GetFloat("_Fill", 1.0f) : 1.0f);
            // 0 is x, 2 is z and any other value is y, so the default dissolves along the object's
            // height axis.
            glUniform1i(loc_sceneuAxis_, v != nullptr ? v->GetInt("_DissolveDirection", 1) : 1);
            glUniform1f(loc_sceneuBorder_, v != nullptr ? v->GetFloat("_Borderwidth", 0.0f) : 0.0f);
            glm::vec4 border = v != nullptr ? v->GetColor("_Bordercolor", glm::vec4(1)) : glm::vec4(1);
            glUniform4fv(loc_sceneuBorderColor_, 1, glm::value_ptr(border));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
            glUniform1i(loc_sceneuTex_, 0);
            // GL wants the start as a byte offset into the bound index buffer, and an index takes
            // 4 bytes: first = 300 becomes 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 4));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glViewport(0, 0, width_, height_);
    }

    // Draws UI batches strictly in list order without depth, so later ones cover earlier ones.
    void DrawUi(const Frame&, const Pass& p) {
        Viewport(p);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui_);
        glBindVertexArray(uiVao_);
        glUniformMatrix4fv(loc_uiuViewProj_, 1, GL_FALSE, glm::value_ptr(p.viewProjection));
        glUniform1i(loc_uiuTex_, 0);
        glUniform1i(loc_uiuGlyph_, 1);
        // The glyph page stays on unit 1 for the whole pass. The shader picks page or sprite per
        // vertex, so text and graphics can sit in one batch without a texture switch.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, Texture(glyphs::PageId()));
        for (const Batch& b : p.batches) {
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // A negative size would make glScissor fail and leave the previous box in force.
                // Clamped to 0, an empty clip hides the batch instead.
                glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                          static_cast<GLsizei>(std::max(0.0f, b.clip.z)), static_cast<GLsizei>(std::max(0.0f, b.clip.w)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Unit 0 must be active before Texture runs, since an upload inside it would otherwise
            // replace the glyph page bound on unit 1.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 4));
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    GLuint scene_ = 0, sky_ = 0, ui_ = 0, blur_ = 0;
    // GL silently ignores a uniform set at location -1, so a uniform missing from a program does
    // no harm.
    GLint loc_bluruBlurSize_ = -1;
    GLint loc_bluruStep_ = -1;
    GLint loc_bluruTex_ = -1;
    GLint loc_sceneuAmbient_ = -1;
    GLint loc_sceneuAxis_ = -1;
    GLint loc_sceneuBorder_ = -1;
    GLint loc_sceneuBorderColor_ = -1;
    GLint loc_sceneuCamPos_ = -1;
    GLint loc_sceneuFill_ = -1;
    GLint loc_sceneuLightColor_ = -1;
    GLint loc_sceneuLightDir_ = -1;
    GLint loc_sceneuMode_ = -1;
    GLint loc_sceneuTex_ = -1;
    GLint loc_sceneuTexST_ = -1;
    GLint loc_sceneuViewProj_ = -1;
    GLint loc_skyuBottom_ = -1;
    GLint loc_skyuTop_ = -1;
    GLint loc_uiuGlyph_ = -1;
    GLint loc_uiuTex_ = -1;
    GLint loc_uiuViewProj_ = -1;
    // emptyVao_ has no attributes; the sky and blur triangles use it because their vertex shaders
    // work from gl_VertexID alone.
    GLuint sceneVao_ = 0, uiVao_ = 0, emptyVao_ = 0;
    GLuint sceneVbo_ = 0, sceneIbo_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint white_ = 0;
    GLuint tempTex_ = 0, tempFbo_ = 0;
    int tempW_ = 0, tempH_ = 0;
    int width_ = 0, height_ = 0;
    // Holds pictures, CPU images and render targets alike, keyed by id. References into it stay
    // valid when other entries are added, which Target and Texture rely on when they return or
    // hold one.
    std::unordered_map<TextureId, GlTexture> textures_;
};

}  // namespace

// The only way in from outside, as the class is local to this source. Building it compiles the
// shaders straight away, so the GL context must already be current.
std::unique_ptr<Backend> MakeGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace eng::render

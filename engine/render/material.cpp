/*
 * Keeps named shader values in a small list and builds materials on top of it. The typed setters
 * and getters go through Set and Find, which search the list by name; a texture's offset and scale
 * share one vec4 stored under a derived name. A Material adds a shader and a queue that decides
 * its drawing order, and the queue follows the shader while it holds a default value. The
 * materials functions share instances by name and make built-in ones on first request, so a change
 * to one is seen by everyone holding it.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/lazy.h"

namespace eng::render {

namespace {
std::string OffsetKey(std::string_view name) { return std::string(name) + "_ST"; }
}  // namespace

// A replaced value keeps its place and may change kind; a new name goes to the end. Order matters
// to the defaulted ==, which compares the entries one by one.
void PropertySet::Set(std::string_view name, Value v) {
    for (auto& [n, value] : values_) {
        if (n == name) {
            value = std::move(v);
            return;
        }
    }
    values_.emplace_back(std::string(name), std::move(v));
}

// The pointer leads into values_, so do not keep it across a Set, Remove or Clear.
const PropertySet::Value* PropertySet::Find(std::string_view name) const {
    for (const auto& [n, value] : values_) {
        if (n == name) return &value;
    }
    return nullptr;
}

// x and y hold the scale, z and w the offset. The stored value is read first so that the scale
// survives; with none stored it starts at 1, 1.
void PropertySet::SetTextureOffset(std::string_view name, glm::vec2 offset) {
    glm::vec4 st = GetVector(OffsetKey(name), glm::vec4(1, 1, 0, 0));
    Set(OffsetKey(name), glm::vec4(st.x, st.y, offset));
}

void PropertySet::SetTextureScale(std::string_view name, glm::vec2 scale) {
    glm::vec4 st = GetVector(OffsetKey(name), glm::vec4(1, 1, 0, 0));
    Set(OffsetKey(name), glm::vec4(scale, st.z, st.w));
}

float PropertySet::GetFloat(std::string_view name, float fallback) const {
    const Value* v = Find(name);
    if (v == nullptr) return fallback;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return fallback;
}

int PropertySet::GetInt(std::string_view name, int fallback) const {
    const Value* v = Find(name);
    if (v == nullptr) return fallback;
    if (const int* i = std::get_if<int>(v)) return *i;
    // Cuts towards zero: 2.7 reads as 2 and -2.7 as -2.
    if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return fallback;
}

glm::vec4 PropertySet::GetColor(std::string_view name, glm::vec4 fallback) const {
    const Value* v = Find(name);
    const glm::vec4* c = v != nullptr ? std::get_if<glm::vec4>(v) : nullptr;
    return c != nullptr ? *c : fallback;
}

glm::vec4 PropertySet::GetVector(std::string_view name, glm::vec4 fallback) const { return GetColor(name, fallback); }

std::string PropertySet::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : std::string();
}

glm::vec2 PropertySet::GetTextureOffset(std::string_view name) const {
    glm::vec4 st = GetVector(OffsetKey(name), glm::vec4(1, 1, 0, 0));
    return {st.z, st.w};
}

glm::vec2 PropertySet::GetTextureScale(std::string_view name) const {
    glm::vec4 st = GetVector(OffsetKey(name), glm::vec4(1, 1, 0, 0));
    return {st.x, st.y};
}

// Takes out this one name: a texture's offset and scale sit under their own "_ST" name and stay.
void PropertySet::Remove(std::string_view name) {
    values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; }),
                  values_.end());
}

void PropertySet::Merge(const PropertySet& other) {
    for (const auto& [n, v] : other.values_) Set(n, v);
}

Material::Material(Shader shader, std::string name)
    : shader_(shader),
      name_(std::move(name)),
      queue_(shader == Shader::LitTransparent || shader == Shader::Sprite ? kQueueTransparent : kQueueOpaque) {}

void Material::SetShader(Shader s) {
    // A queue of exactly 2000 or 3000 counts as a default and follows the new shader, while one
    // such as 2450 is kept.
    bool wasDefault = queue_ == (Transparent() ? kQueueTransparent : kQueueOpaque);
    shader_ = s;
    if (wasDefault) queue_ = (s == Shader::LitTransparent || s == Shader::Sprite) ? kQueueTransparent : kQueueOpaque;
}

namespace materials {
namespace {
Lazy<std::unordered_map<std::string, std::shared_ptr<Material>>> g_named;

std::unordered_map<std::string, std::shared_ptr<Material>>& Named() { return g_named.Get(); }

std::shared_ptr<Material> BuiltIn(const std::string& name) {
    if (name == "Lit") return std::make_shared<Material>(Shader::Lit, name);
    if (name == "Transparent") {
        auto m = std::make_shared<Material>(Shader::LitTransparent, name);
        m->SetColor(glm::vec4(1, 1, 1, 0.5f));
        return m;
    }
    if (name == "Dissolve") {
        auto m = std::make_shared<Material>(Shader::Dissolve, name);
        m->SetFloat("_Fill", 1.0f);
        m->SetFloat("_Borderwidth", 0.05f);
        m->SetColor("_Bordercolor", glm::vec4(1.0f, 0.85f, 0.4f, 1.0f));
        m->SetInt("_DissolveDirection", 1);
        return m;
    }
    if (name == "Sprite") return std::make_shared<Material>(Shader::Sprite, name);
    if (name == "Sky") {
        auto m = std::make_shared<Material>(Shader::Sky, name);
        m->SetColor("_TopColor", glm::vec4(0.55f, 0.78f, 0.98f, 1.0f));
        m->SetColor("_BottomColor", glm::vec4(0.98f, 0.93f, 0.85f, 1.0f));
        return m;
    }
    return nullptr;
}
}  // namespace

void Register(const std::string& name, std::shared_ptr<Material> material) { Named()[name] = std::move(material); }

// An unknown name answers null and is not stored. A material registered under a built-in name is
// found first and hides the built-in.
std::shared_ptr<Material> Get(const std::string& name) {
    auto& named = Named();
    auto it = named.find(name);
    if (it != named.end()) return it->second;
    auto made = BuiltIn(name);
    // built-ins are shared like registered ones, so renderers naming them batch together
    if (made) named[name] = made;
    return made;
}
}  // namespace materials

}  // namespace eng::render

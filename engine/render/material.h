#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace eng::render {

// The shaders the renderer has. Lit and see-through take one directional light and
// ambient from the sky; Dissolve shows a mesh up to "_Fill" along an axis; Ui draws images and text.
enum class Shader { Lit, LitTransparent, Dissolve, Sprite, Sky, Ui, Blur };

inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;

// Named values a shader reads. A texture is an address (or a render texture's name);
// its offset and scale are kept under the texture's name.
class PropertySet {
public:
    using Value = std::variant<float, int, glm::vec4, std::string>;

    void SetFloat(std::string_view name, float v) { Set(name, v); }
    void SetInt(std::string_view name, int v) { Set(name, v); }
    void SetColor(std::string_view name, glm::vec4 v) { Set(name, v); }
    void SetVector(std::string_view name, glm::vec4 v) { Set(name, v); }
    void SetTexture(std::string_view name, std::string address) { Set(name, std::move(address)); }
    void SetTextureOffset(std::string_view name, glm::vec2 offset);
    void SetTextureScale(std::string_view name, glm::vec2 scale);

    // Absent or of another kind: the fallback. An int reads as a float and back, as
    // shaders see both as numbers.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    std::string GetTexture(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool Empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    void Remove(std::string_view name);
    const std::vector<std::pair<std::string, Value>>& Values() const { return values_; }
    // Every value of other, over this one's.
    void Merge(const PropertySet& other);
    friend bool operator==(const PropertySet&, const PropertySet&) = default;

private:
    void Set(std::string_view name, Value v);
    const Value* Find(std::string_view name) const;
    std::vector<std::pair<std::string, Value>> values_;
};

// A per-renderer, per-slot override of material values: renderers that differ only
// in these keep sharing one material.
class MaterialPropertyBlock : public PropertySet {};

class Material : public PropertySet {
public:
    explicit Material(Shader shader = Shader::Lit, std::string name = {});

    Shader GetShader() const { return shader_; }
    void SetShader(Shader s);
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // Opaque materials draw first, front to back; from kQueueTransparent on, back to front.
    int RenderQueue() const { return queue_; }
    void SetRenderQueue(int q) { queue_ = q; }
    bool Transparent() const { return queue_ >= kQueueTransparent; }

    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(glm::vec4 c) { PropertySet::SetColor("_Color", c); }
    using PropertySet::SetColor;

private:
    Shader shader_;
    std::string name_;
    int queue_;
};

// Shared materials by name, for templates that name them.
namespace materials {
void Register(const std::string& name, std::shared_ptr<Material> material);
// The registered material, else a built-in one ("Lit", "Transparent", "Dissolve",
// "Sprite", "Sky"), else null.
std::shared_ptr<Material> Get(const std::string& name);
}  // namespace materials

}  // namespace eng::render

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/template/read_context.h"

namespace eng {
class GameObject;
}

// Object trees written as JSON: pages, level models, homes, effects. The format is
// described in docs/templates.md. A ".template" file loads as a Template through the
// asset system; Instantiate builds a fresh copy each time, with every reference
// inside the template pointing into that copy.
namespace eng::tmpl {

namespace detail {
struct Tree;
}

class Template final : public assets::Asset {
public:
    // Null (error set) for text that is not a well-formed template. Component classes
    // and field values are checked when a copy is built.
    static std::shared_ptr<Template> Parse(std::string_view text, std::string* error = nullptr);
    static std::shared_ptr<Template> FromJson(const Json& json, std::string* error = nullptr);

    ~Template() override;

    // Builds a copy under parent. Every object and component is made and every field
    // set before anything wakes; then, if the copy is active in the hierarchy, its
    // components wake and enable inside this call, parents before children.
    // On any problem nothing is left behind: null, and error holds every problem found.
    GameObject* Instantiate(GameObject* parent = nullptr, std::string* error = nullptr) const;
    // A template written as a list has several roots (scenes); all are built.
    std::vector<GameObject*> InstantiateAll(GameObject* parent = nullptr, std::string* error = nullptr) const;

    int RootCount() const;
    // Name of the first root.
    const std::string& Name() const;

    explicit Template(std::shared_ptr<const detail::Tree> tree);

private:
    std::shared_ptr<const detail::Tree> tree_;
};

// Extra node keys, for modules that own a part of a node (ui reads "rect" and gives
// the node a RectTransform). Readers run before the node's components are added.
// Static state, cleared by the teardown like the field tables.
using NodeReader = std::function<void(GameObject& node, const Json& value, ReadContext& ctx)>;
void RegisterNodeReader(std::string key, NodeReader reader);

// Makes ".template" files load as Templates (done on start-up; calling it again is harmless).
void RegisterTemplateKind();

// A scene built from a template address: scene::LoadScene(sceneName) instantiates
// every root of the template. A template that cannot be read is logged and the scene
// is left empty.
void RegisterTemplateScene(std::string sceneName, std::string address);
// Loads the template at the address as the next scene (single mode, at the end of
// this frame), under the address as its name. False, and nothing requested, when the
// address holds no readable template.
bool LoadTemplateScene(std::string_view address, std::string* error = nullptr);

}  // namespace eng::tmpl

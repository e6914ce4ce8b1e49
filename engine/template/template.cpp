#include "engine/template/template.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"

namespace eng::tmpl {

namespace detail {

struct ComponentSpec {
    std::string type;
    std::string id;
    bool enabled = true;
    Json fields = Json::object();
};

struct NodeSpec {
    std::string name = "GameObject";
    std::string id;
    bool active = true;
    std::optional<int> layer;
    std::optional<glm::vec3> pos;
    std::optional<glm::quat> rot;
    std::optional<glm::vec3> scale;
    std::vector<std::pair<std::string, Json>> extras;
    std::vector<ComponentSpec> components;
    std::vector<NodeSpec> children;
};

struct Tree {
    std::vector<NodeSpec> roots;
};

}  // namespace detail

namespace {

using detail::ComponentSpec;
using detail::NodeSpec;
using detail::Tree;

const std::string kNoName;

std::map<std::string, NodeReader>& Readers() {
    static Lazy<std::map<std::string, NodeReader>> readers;
    return readers.Get();
}

// ---- parsing: the shape of the text, checked once per template

class Parser {
public:
    std::vector<std::string> errors;

    void Node(const Json& j, const std::string& path, NodeSpec& out) {
        if (!j.is_object()) return Error(path, "a node is an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "name") {
                if (v.is_string()) {
                    out.name = v.get<std::string>();
                } else {
                    Error(path, "\"name\" is a text");
                }
            } else if (key == "id") {
                Id(v, path, out.id);
            } else if (key == "active") {
                if (v.is_boolean()) {
                    out.active = v.get<bool>();
                } else {
                    Error(path, "\"active\" is true or false");
                }
            } else if (key == "layer") {
                Layer(v, path, out);
            } else if (key == "pos") {
                glm::vec3 p;
                if (Floats(v, &p.x, 3)) {
                    out.pos = p;
                } else {
                    Error(path, "\"pos\" is [x, y, z]");
                }
            } else if (key == "rot") {
                glm::vec4 q;
                if (v.is_array() && v.size() == 3 && Floats(v, &q.x, 3)) {
                    out.rot = EulerToQuat(glm::vec3(q));
                } else if (v.is_array() && v.size() == 4 && Floats(v, &q.x, 4) && glm::length(q) > 1e-6f) {
                    out.rot = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
                } else {
                    Error(path, "\"rot\" is Euler degrees [x, y, z] or a rotation [x, y, z, w]");
                }
            } else if (key == "scale") {
                glm::vec3 s;
                if (v.is_number()) {
                    out.scale = glm::vec3(v.get<float>());
                } else if (Floats(v, &s.x, 3)) {
                    out.scale = s;
                } else {
                    Error(path, "\"scale\" is a number or [x, y, z]");
                }
            } else if (key == "components") {
                Components(v, path, out);
            } else if (key == "children") {
                if (!v.is_array()) {
                    Error(path, "\"children\" is a list of nodes");
                    continue;
                }
                out.children.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i) {
                    std::string name = v[i].is_object() && v[i].contains("name") && v[i]["name"].is_string()
                                           ? v[i]["name"].get<std::string>()
                                           : "GameObject";
                    Node(v[i], path + "/" + name, out.children[i]);
                }
            } else {
                out.extras.emplace_back(key, v);
            }
        }
    }

private:
    std::set<std::string> ids_;

    void Error(const std::string& path, const std::string& what) { errors.push_back(path + ": " + what); }

    static bool Floats(const Json& v, float* out, int n) {
        if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!v[static_cast<size_t>(i)].is_number()) return false;
            out[i] = v[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }

    void Id(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty()) return Error(path, "an id is a non-empty text");
        out = v.get<std::string>();
        if (!ids_.insert(out).second) Error(path, "the id \"" + out + "\" is used twice");
    }

    void Layer(const Json& v, const std::string& path, NodeSpec& out) {
        if (v.is_string()) {
            int layer = layers::NameToLayer(v.get<std::string>());
            if (layer < 0) return Error(path, "no layer is named \"" + v.get<std::string>() + "\"");
            out.layer = layer;
        } else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < layers::kCount) {
            out.layer = static_cast<int>(v.get<std::int64_t>());
        } else {
            Error(path, "\"layer\" is a layer name or a number from 0 to 31");
        }
    }

    void Components(const Json& v, const std::string& path, NodeSpec& out) {
        if (!v.is_array()) return Error(path, "\"components\" is a list");
        for (const auto& c : v) {
            ComponentSpec spec;
            if (c.is_string()) {
                spec.type = c.get<std::string>();
            } else if (c.is_object() && c.size() == 1 && c.begin().value().is_object()) {
                spec.type = c.begin().key();
                for (auto it = c.begin().value().begin(); it != c.begin().value().end(); ++it) {
                    if (it.key() == "$id") {
                        Id(it.value(), path + ": " + spec.type, spec.id);
                    } else if (it.key() == "$enabled") {
                        if (it.value().is_boolean()) {
                            spec.enabled = it.value().get<bool>();
                        } else {
                            Error(path + ": " + spec.type, "\"$enabled\" is true or false");
                        }
                    } else {
                        spec.fields[it.key()] = it.value();
                    }
                }
            } else {
                Error(path, "a component is \"Class\" or {\"Class\": {fields}}");
                continue;
            }
            if (spec.type.empty()) {
                Error(path, "a component needs its class name");
                continue;
            }
            out.components.push_back(std::move(spec));
        }
    }
};

// ---- building: one copy

class Builder {
public:
    std::vector<GameObject*> Build(const Tree& tree, GameObject* parent, std::string* error) {
        for (const auto& root : tree.roots) roots_.push_back(Node(root, parent, nullptr, root.name));
        for (auto& c : components_) Fields(c);
        Resolve();
        if (ctx_.Failed()) {
            for (GameObject* root : roots_) DestroyImmediate(root);
            if (error) {
                error->clear();
                for (const auto& e : ctx_.Errors()) *error += (error->empty() ? "" : "\n") + e;
            }
            return {};
        }
        if (error) error->clear();
        // everything is in place: now the copy may wake, parents before children
        for (size_t i = 0; i < roots_.size(); ++i) {
            if (tree.roots[i].active) roots_[i]->SetActive(true);
        }
        return roots_;
    }

private:
    struct Made {
        Component* component;
        const ComponentSpec* spec;
        std::string place;
        GameObject* treeRoot;
    };

    ReadContext ctx_;
    std::vector<GameObject*> roots_;
    std::vector<Made> components_;
    std::unordered_map<std::string, RefTarget> ids_;
    // the class name each component was made under: a class registered under two names
    // answers only the later one to ClassNameOf
    std::unordered_map<const Component*, const std::string*> madeAs_;

    bool IsA(const Component& c, const std::string& type) const {
        auto made = madeAs_.find(&c);
        return (made != madeAs_.end() && *made->second == type) || ComponentRegistry::ClassNameOf(c) == type;
    }

    GameObject* Node(const NodeSpec& spec, GameObject* parent, GameObject* treeRoot, const std::string& path) {
        // the root stays inactive until every field and reference is set
        bool asleep = treeRoot == nullptr || !spec.active;
        GameObject* o = asleep ? GameObject::CreateInactive(spec.name, parent) : GameObject::Create(spec.name, parent);
        if (treeRoot == nullptr) treeRoot = o;
        // a node without a layer takes its parent's, so a page names "UI" once
        if (spec.layer) {
            o->SetLayer(*spec.layer);
        } else if (parent != nullptr) {
            o->SetLayer(parent->Layer());
        }
        Transform* t = o->GetTransform();
        if (spec.pos) t->SetLocalPosition(*spec.pos);
        if (spec.rot) t->SetLocalRotation(*spec.rot);
        if (spec.scale) t->SetLocalScale(*spec.scale);
        for (const auto& [key, value] : spec.extras) {
            ctx_.SetPlace(path);
            auto& readers = Readers();
            auto it = readers.find(key);
            if (it == readers.end()) {
                ctx_.Warn("nothing reads the node key \"" + key + "\"");
                continue;
            }
            ctx_.SetPlace(path + " " + key);
            ctx_.SetTreeRoot(treeRoot);
            try {
                it->second(*o, value, ctx_);
            } catch (const std::exception& e) {
                ctx_.Fail(e.what());
            }
        }
        if (!spec.id.empty()) ids_[spec.id] = RefTarget{o, nullptr};
        for (const auto& cs : spec.components) {
            ctx_.SetPlace(path);
            if (!ComponentRegistry::IsRegistered(cs.type)) {
                ctx_.Fail("no component class is registered as " + cs.type);
                continue;
            }
            auto made = ComponentRegistry::Create(cs.type);
            if (!made) {
                ctx_.Fail("the component class " + cs.type + " cannot be made by name");
                continue;
            }
            made->SetEnabled(cs.enabled);
            Component* c = o->AddComponent(std::move(made));
            if (c == nullptr) {
                ctx_.Fail("the component " + cs.type + " could not be added");
                continue;
            }
            if (!cs.id.empty()) ids_[cs.id] = RefTarget{o, c};
            madeAs_[c] = &cs.type;
            components_.push_back(Made{c, &cs, path + ": " + cs.type, treeRoot});
        }
        for (const auto& child : spec.children) Node(child, o, treeRoot, path + "/" + child.name);
        return o;
    }

    void Fields(const Made& m) {
        ctx_.SetTreeRoot(m.treeRoot);
        for (auto it = m.spec->fields.begin(); it != m.spec->fields.end(); ++it) {
            ctx_.SetPlace(m.place + "." + it.key());
            try {
                if (!ReadField(*m.component, it.key(), it.value(), ctx_)) ctx_.Warn("no such field");
            } catch (const std::exception& e) {
                ctx_.Fail(e.what());
            }
        }
    }

    std::string Find(const std::string& reference, GameObject* treeRoot, RefTarget& out) const {
        std::string path = reference;
        std::string type;
        if (auto colon = path.rfind(':'); colon != std::string::npos) {
            type = path.substr(colon + 1);
            path = path.substr(0, colon);
            if (type.empty()) return "nothing after ':'";
        }
        if (!path.empty() && path[0] == '#') {
            auto it = ids_.find(path.substr(1));
            if (it == ids_.end()) return "no object or component has the id " + path.substr(1);
            out = it->second;
        } else if (path.empty() || path == ".") {
            out = RefTarget{treeRoot, nullptr};
        } else {
            GameObject* o = treeRoot->FindChild(path);
            if (o == nullptr) return "no object at the path " + path;
            out = RefTarget{o, nullptr};
        }
        if (type.empty()) return "";
        if (out.component != nullptr) {
            return IsA(*out.component, type) ? "" : "the component there is not a " + type;
        }
        for (int i = 0; i < out.node->ComponentCount(); ++i) {
            Component* c = out.node->GetComponentAt(i);
            if (c != nullptr && IsA(*c, type)) {
                out.component = c;
                return "";
            }
        }
        return "no " + type + " on " + out.node->Name();
    }

    void Resolve() {
        for (auto& p : ctx_.TakePending()) {
            ctx_.SetPlace(p.place);
            RefTarget target;
            std::string why = Find(p.reference, p.treeRoot, target);
            if (why.empty()) why = p.apply(target);
            if (!why.empty()) ctx_.Fail("reference \"" + p.reference + "\": " + why);
        }
    }
};

// Copying and building a tree recurse once per level: text nested deeper than this would
// overflow the stack. No hand-written or generated tree comes near it.
constexpr int kMaxDepth = 512;

bool TooDeep(const Json& j) {
    std::vector<std::pair<const Json*, int>> open{{&j, 1}};
    while (!open.empty()) {
        auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured()) continue;
        if (depth > kMaxDepth) return true;
        for (const auto& e : *value) open.emplace_back(&e, depth + 1);
    }
    return false;
}

// The addresses a template's text names (every string value under "Assets/"), read from
// the parser's events: a preload lists a whole level's template without building its tree.
// Text that is no JSON, or nested too deep to be a template, names nothing.
class AddressCollector : public nlohmann::json_sax<Json> {
public:
    explicit AddressCollector(std::vector<std::string>& out) : out_(out) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& s) override {
        if (s.rfind("Assets/", 0) == 0) out_.push_back(s);
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        out_.clear();
        return false;
    }

private:
    bool Open() {
        if (++depth_ <= kMaxDepth) return true;
        out_.clear();
        return false;
    }
    bool Close() {
        --depth_;
        return true;
    }
    std::vector<std::string>& out_;
    int depth_ = 0;
};

[[maybe_unused]] const bool kKindRegistered = (RegisterTemplateKind(), true);

}  // namespace

std::shared_ptr<Template> Template::FromJson(const Json& json, std::string* error) {
    auto tree = std::make_shared<Tree>();
    Parser parser;
    if (TooDeep(json)) {
        parser.errors.push_back("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } else if (json.is_array()) {
        if (json.empty()) parser.errors.push_back("a template list needs at least one node");
        tree->roots.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            std::string name = json[i].is_object() && json[i].contains("name") && json[i]["name"].is_string()
                                   ? json[i]["name"].get<std::string>()
                                   : "GameObject";
            parser.Node(json[i], name, tree->roots[i]);
        }
    } else if (json.is_object()) {
        tree->roots.resize(1);
        parser.Node(json, json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>()
                                                                               : "GameObject",
                    tree->roots[0]);
    } else {
        parser.errors.push_back("a template is a node object or a list of them");
    }
    if (!parser.errors.empty()) {
        if (error) {
            error->clear();
            for (const auto& e : parser.errors) *error += (error->empty() ? "" : "\n") + e;
        }
        return nullptr;
    }
    if (error) error->clear();
    return std::make_shared<Template>(std::move(tree));
}

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string* error) {
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not JSON";
        return nullptr;
    }
    return FromJson(json, error);
}

Template::Template(std::shared_ptr<const detail::Tree> tree) : Asset(assets::Kind::Template), tree_(std::move(tree)) {}
Template::~Template() = default;

GameObject* Template::Instantiate(GameObject* parent, std::string* error) const {
    auto roots = InstantiateAll(parent, error);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<GameObject*> Template::InstantiateAll(GameObject* parent, std::string* error) const {
    if (parent != nullptr && !parent->IsAlive()) {
        if (error) *error = "the parent is destroyed";
        return {};
    }
    Builder builder;
    return builder.Build(*tree_, parent, error);
}

int Template::RootCount() const { return static_cast<int>(tree_->roots.size()); }
const std::string& Template::Name() const { return tree_->roots.empty() ? kNoName : tree_->roots.front().name; }

void RegisterNodeReader(std::string key, NodeReader reader) { Readers()[std::move(key)] = std::move(reader); }

void RegisterTemplateKind() {
    static bool done = false;
    if (done) return;
    done = true;
    assets::RegisterLoader(
        ".template", assets::Kind::Template,
        [](const assets::LoadRequest& r, std::string& error) -> std::shared_ptr<assets::Asset> {
            auto t = Template::Parse(r.bytes, &error);
            if (t) t->SetAddress(r.address);
            return t;
        },
        [](const assets::LoadRequest& r) {
            std::vector<std::string> out;
            AddressCollector collector(out);
            if (!Json::sax_parse(r.bytes, &collector)) out.clear();
            return out;
        });
}

void RegisterTemplateScene(std::string sceneName, std::string address) {
    scene::RegisterScene(std::move(sceneName), [address] {
        std::string error;
        auto asset = assets::LoadNow(address, &error);
        auto t = std::dynamic_pointer_cast<Template>(asset);
        if (!t) {
            log::Error("scene template " + address + " cannot be read: " + (error.empty() ? "not a template" : error));
            return;
        }
        t->InstantiateAll(nullptr, &error);
        if (!error.empty()) log::Error("scene template " + address + ": " + error);
    });
}

bool LoadTemplateScene(std::string_view address, std::string* error) {
    std::string why;
    auto t = std::dynamic_pointer_cast<Template>(assets::LoadNow(address, &why));
    if (!t) {
        if (error) *error = why.empty() ? "not a template: " + std::string(address) : why;
        return false;
    }
    std::string name(address);
    if (!scene::HasScene(name)) RegisterTemplateScene(name, name);
    return scene::LoadScene(name);
}

}  // namespace eng::tmpl

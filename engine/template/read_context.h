#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class GameObject;
class Component;
}  // namespace eng

namespace eng::tmpl {

using Json = nlohmann::json;

// What a reference in a template names, once the whole copy is built.
struct RefTarget {
    GameObject* node = nullptr;
    // The component the reference chose ("#id" of a component, or "path:Type");
    // null when it named only an object.
    Component* component = nullptr;
};

// Handed to field readers while one copy of a template is built. Problems are
// collected with where they happened; any Fail makes the whole instantiate fail.
class ReadContext {
public:
    // Records a problem at the current place ("Panel/Close: Button.speed: ...").
    void Fail(std::string_view message);
    void Warn(std::string_view message);
    bool Failed() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    // Resolves a reference after every object and component of the copy exists.
    // apply answers "" when it could use the target, else why not.
    void Defer(std::string reference, std::function<std::string(const RefTarget&)> apply);

    // Where the reader is now, for messages; set by the builder.
    void SetPlace(std::string place) { place_ = std::move(place); }
    const std::string& Place() const { return place_; }

    // The builder's side.
    struct Pending {
        std::string reference;
        std::string place;
        GameObject* treeRoot = nullptr;
        std::function<std::string(const RefTarget&)> apply;
    };
    void SetTreeRoot(GameObject* root) { treeRoot_ = root; }
    std::vector<Pending> TakePending() { return std::move(pending_); }

private:
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    std::string place_;
    GameObject* treeRoot_ = nullptr;
};

}  // namespace eng::tmpl

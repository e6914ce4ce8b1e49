#include "puzzle/objects/puzzle_looks.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Orvane::PuzzleLooks {

namespace {

using eng::anim::AnimationClip;
using eng::anim::Curve;

// Looks the material up by name and registers it on first use, so objects asking for one name
// share one material. The shader and colour count only on that first call; a later call with other
// values still gets the registered material.
std::shared_ptr<eng::render::Material> Shared(const char* name, eng::render::Shader shader, glm::vec4 color) {
    if (auto known = eng::render::materials::Get(name)) return known;
    auto m = std::make_shared<eng::render::Material>(shader, name);
    m->SetColor(color);
    eng::render::materials::Register(name, m);
    return m;
}

std::shared_ptr<eng::render::Material> IceMaterial() {
    return Shared("NailIce", eng::render::Shader::LitTransparent, {0.72f, 0.9f, 1.0f, 0.38f});
}

eng::GameObject* Sprite(const char* name, eng::GameObject* parent, const std::string& sprite, glm::vec3 at,
                        int order, bool active) {
    auto* go = eng::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* r = go->AddComponent<eng::render::SpriteRenderer>();
    r->SetSpriteName(sprite);
    r->SetSortingOrder(order);
    go->SetActive(active);
    return go;
}

Curve Keys(std::string path, std::string property, std::vector<glm::vec2> keys) {
    return Curve{std::move(path), std::move(property), std::move(keys), {}};
}

}  // namespace

// The child names are part of the contract with the clips below, whose curves reach "Shell" and
// "Crack1" to "Crack3" by path. Renaming a node without its curve would break the animation.
eng::anim::Animation* BuildIce(eng::GameObject* ice) {
    // the head stands along the nail's +z: the shell sits over it, the cracks in front
    auto* shell = eng::GameObject::Create("Shell", ice);
    shell->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.07f});
    // Flattens the sphere along the nail's axis. Taking 0.42 as its radius, the front lies at 0.07
    // + 0.42 * 0.6 = 0.322, just behind the frost at 0.33 and the cracks at 0.34.
    shell->GetTransform()->SetLocalScale({1.0f, 1.0f, 0.6f});
    static const auto kShellMesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Sphere(0.42f));
    shell->AddComponent<eng::render::MeshFilter>()->SetMesh(kShellMesh);
    shell->AddComponent<eng::render::MeshRenderer>()->SetSharedMaterial(IceMaterial());
    Sprite("Frost", ice, "Box/ice_frost", {0.0f, 0.0f, 0.33f}, 1, true);
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "Crack" + std::to_string(k);
        // The cracks start hidden and sort at 2, 3 and 4, above the frost at 1. No clip hides a
        // crack again, so the stages add up instead of replacing each other.
        Sprite(name.c_str(), ice, "Box/ice_crack_" + std::to_string(k), {0.0f, 0.0f, 0.34f}, 1 + k, false);
    }
    auto* anim = ice->AddComponent<eng::anim::Animation>();
    anim->SetPlayAutomatically(false);
    // each crack shows its lines and gives the shell a short shudder
    auto crack = [](const char* clip, const char* lines) {
        AnimationClip c;
        c.name = clip;
        c.curves.push_back(Keys(lines, "active", {{0.0f, 1.0f}}));
        for (const char* axis : {"localScale.x", "localScale.y"}) {
            // These keys set the shell's scale outright and so begin and end at 1, the width and
            // height given above. The depth of 0.6 is left out, or the shudder would undo the
            // flattening.
            c.curves.push_back(Keys("Shell", axis, {{0.0f, 1.0f}, {0.08f, 1.12f}, {0.2f, 1.0f}}));
        }
        return c;
    };
    anim->AddClip(crack("anim_ice1", "Crack1"));
    anim->AddClip(crack("anim_ice2", "Crack2"));
    AnimationClip burst;
    burst.name = "anim_ice3";
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"}) {
        // Scales the whole ice node, so shell, frost and cracks swell together to 1.35 before they
        // vanish.
        burst.curves.push_back(Keys("", axis, {{0.0f, 1.0f}, {0.2f, 1.35f}}));
    }
    burst.curves.push_back(Keys("Crack3", "active", {{0.0f, 1.0f}}));
    // the nail underneath may leave now: the shell is gone once it has burst
    burst.curves.push_back(Keys("", "active", {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.21f, 0.0f}}));
    anim->AddClip(std::move(burst));
    return anim;
}

void BuildHammerHit(eng::GameObject* effect, glm::vec3 burstAt) {
    Sprite("Burst", effect, "Box/hammer_hit", burstAt, 10, true);
    auto* anim = effect->AddComponent<eng::anim::Animation>();
    AnimationClip hit;
    hit.name = "HammerHit";
    for (const char* axis : {"localScale.x", "localScale.y"}) {
        hit.curves.push_back(Keys("Burst", axis, {{0.0f, 0.3f}, {0.12f, 1.15f}, {0.3f, 1.0f}}));
    }
    hit.curves.push_back(Keys("Burst", "localEulerAngles.z", {{0.0f, 0.0f}, {0.4f, 25.0f}}));
    // The second key holds the object shown up to 0.4, where the turn ends, and the last one hides
    // it just after. Without the hold the value would start falling towards 0 from the first key.
    hit.curves.push_back(Keys("", "active", {{0.0f, 1.0f}, {0.4f, 1.0f}, {0.41f, 0.0f}}));
    anim->AddClip(std::move(hit));
    anim->SetDefaultClip("HammerHit");
    anim->SetPlayAutomatically(true);
}

// Unlike the hammer hit, this clip has no curve that hides the object, so whoever shows the light
// must also switch it off. The swelling settles at 0.8 seconds.
void BuildSlotLight(eng::GameObject* effect) {
    Sprite("Glow", effect, "Box/slot_light", {0.0f, 0.0f, -0.1f}, 6, true);
    auto* anim = effect->AddComponent<eng::anim::Animation>();
    AnimationClip light;
    light.name = "Light";
    for (const char* axis : {"localScale.x", "localScale.y"}) {
        light.curves.push_back(Keys("Glow", axis, {{0.0f, 0.4f}, {0.3f, 1.2f}, {0.8f, 1.0f}}));
    }
    anim->AddClip(std::move(light));
    anim->SetDefaultClip("Light");
    anim->SetPlayAutomatically(true);
}

void ShowStarMark(eng::GameObject* mesh, const std::string& sprite, bool show) {
    if (!mesh) return;
    eng::GameObject* mark = mesh->FindChild("StarMark");
    if (!mark) {
        if (!show) return;
        // just in front of the head's dome, which stands 0.14 along the nail's forward
        mark = Sprite("StarMark", mesh, sprite, {0.0f, 0.0f, 0.16f}, 4, true);
        mark->GetTransform()->SetLocalScale(glm::vec3(0.9f));
    }
    // Set on every call that gets this far, so a mark made for one colour follows the nail when
    // its sprite changes.
    mark->GetComponent<eng::render::SpriteRenderer>()->SetSpriteName(sprite);
    mark->SetActive(show);
}

// The place is worked out only when the mark is made. Later calls just switch it on or off, so
// nails that have moved or gone since do not shift the lock.
void ShowLockMark(eng::GameObject* item, bool show) {
    if (!item) return;
    eng::GameObject* mark = item->FindChild("LockMark");
    if (!mark) {
        if (!show) return;
        // over the middle of the nails, in front of the plate's face
        glm::vec3 centre(0.0f);
        int holders = 0;
        for (int i = 0; i < item->GetTransform()->ChildCount(); ++i) {
            eng::Transform* holder = item->GetTransform()->GetChild(i);
            // Only children with a "Sprite" node count as nail holders; other children would pull
            // the average aside. Holders at x -1 and 3 put the lock at x 1, and with no holder it
            // stays at the plate's origin.
            if (!holder->Find("Sprite")) continue;
            centre += holder->LocalPosition();
            ++holders;
        }
        if (holders > 0) centre /= static_cast<float>(holders);
        mark = Sprite("LockMark", item, "Box/lock", {centre.x, centre.y, -0.3f}, 3, true);
    }
    mark->SetActive(show);
}

}  // namespace Orvane::PuzzleLooks

namespace Orvane {

void ChainLook::Update() {
    auto* rope = GetGameObject()->GetComponent<eng::rope::Rope>();
    if (!rope) return;
    const std::vector<glm::vec3>& joints = rope->LinkPositions();
    // a bead on every joint and one between each two, so the chain reads as one line
    const std::size_t beads = joints.empty() ? 0 : joints.size() * 2 - 1;
    static const auto kLinkMesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Sphere(0.085f, 6, 10));
    // Grows the pool only by what is missing. Beads are never destroyed when the rope gets
    // shorter; the loop below hides the surplus and shows it again if the rope grows.
    while (links_.size() < beads) {
        auto* link = eng::GameObject::Create("Link", GetGameObject());
        link->AddComponent<eng::render::MeshFilter>()->SetMesh(kLinkMesh);
        link->AddComponent<eng::render::MeshRenderer>()->SetSharedMaterial(
            PuzzleLooks::Shared("ChainLink", eng::render::Shader::Lit, {0.56f, 0.58f, 0.64f, 1.0f}));
        links_.push_back(link);
    }
    const glm::vec3 front(0.0f, 0.0f, -kTowardsViewer);
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const bool used = i < beads;
        if (links_[i]->ActiveSelf() != used) links_[i]->SetActive(used);
        if (!used) continue;
        // Even beads sit on joints and odd ones halfway to the next. Four joints give seven beads:
        // bead 3 lies between joints 1 and 2, and bead 6 is on joint 3. The last bead is always
        // even, so the joint after an odd one exists.
        const glm::vec3 at = i % 2 == 0 ? joints[i / 2] : (joints[i / 2] + joints[i / 2 + 1]) * 0.5f;
        links_[i]->GetTransform()->SetPosition(at + front);
    }
}

}  // namespace Orvane

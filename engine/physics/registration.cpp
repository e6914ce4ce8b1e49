/*
 * Registers the physics components by name and binds names of fields to their private members.
 * RegisterComponents runs Registration::All, which takes one type at a time, the type first and
 * then its fields. The collider types share Trigger for the flag they inherit.
 */
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"

namespace eng::physics {

// A struct and not a free function because Rigidbody names it as a friend, which lets it take
// pointers to private members.
struct Registration {
    // The flag is a member of Collider, so T must derive from it. The type bool is given outright,
    // since the pointer is to a member of the base and not of T.
    template <typename T>
    static void Trigger() {
        tmpl::Fields<T>::template Add<bool>("isTrigger", &Collider::isTrigger_);
    }

    static void All() {
        using tmpl::Fields;
        ComponentRegistry::Register<Rigidbody>("Rigidbody");
        // Bound to the member and not to SetMass, so the setter's floor of 1e-7 is not part of the
        // binding; ApplyMass applies the same floor again.
        Fields<Rigidbody>::Add("mass", &Rigidbody::mass_);
        Fields<Rigidbody>::Add("isKinematic", &Rigidbody::isKinematic_);
        Fields<Rigidbody>::Add("useGravity", &Rigidbody::useGravity_);
        Fields<Rigidbody>::Add("drag", &Rigidbody::drag_);
        Fields<Rigidbody>::Add("angularDrag", &Rigidbody::angularDrag_);
        Fields<Rigidbody>::Add("freezeRotation", &Rigidbody::freezeRotation_);

        ComponentRegistry::Register<BoxCollider>("BoxCollider");
        Trigger<BoxCollider>();
        Fields<BoxCollider>::Add("center", &BoxCollider::center_);
        Fields<BoxCollider>::Add("size", &BoxCollider::size_);

        ComponentRegistry::Register<SphereCollider>("SphereCollider");
        Trigger<SphereCollider>();
        Fields<SphereCollider>::Add("center", &SphereCollider::center_);
        Fields<SphereCollider>::Add("radius", &SphereCollider::radius_);

        ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
        Trigger<CapsuleCollider>();
        Fields<CapsuleCollider>::Add("center", &CapsuleCollider::center_);
        Fields<CapsuleCollider>::Add("radius", &CapsuleCollider::radius_);
        Fields<CapsuleCollider>::Add("height", &CapsuleCollider::height_);
        // An axis number: 0 is x, 1 is y and 2 is z. BuildShape clamps other values into that
        // range.
        Fields<CapsuleCollider>::Add("direction", &CapsuleCollider::direction_);

        ComponentRegistry::Register<MeshCollider>("MeshCollider");
        Trigger<MeshCollider>();
        // Only the flags are bound for this type; the mesh itself is not among its fields here.
        Fields<MeshCollider>::Add("convex", &MeshCollider::convex_);

        ComponentRegistry::Register<HingeJoint>("HingeJoint");
        Fields<HingeJoint>::Add("connectedBody", &HingeJoint::connectedBody_);
        Fields<HingeJoint>::Add("anchor", &HingeJoint::anchor_);
        Fields<HingeJoint>::Add("axis", &HingeJoint::axis_);
        Fields<HingeJoint>::Add("connectedAnchor", &HingeJoint::connectedAnchor_);
        // The bound name and the member's name differ here, so renaming one does not carry over to
        // the other.
        Fields<HingeJoint>::Add("autoConfigureConnectedAnchor", &HingeJoint::autoConfigure_);
        Fields<HingeJoint>::Add("enableCollision", &HingeJoint::enableCollision_);
        Fields<HingeJoint>::Add("massScale", &HingeJoint::massScale_);
        Fields<HingeJoint>::Add("connectedMassScale", &HingeJoint::connectedMassScale_);
    }
};

void RegisterComponents() { Registration::All(); }

}  // namespace eng::physics

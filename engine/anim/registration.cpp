/*
 * Ties the names used in templates to the C++ members they fill, for the clip players, the
 * skeleton players, the particle system and the trail. RegisterComponents runs three groups; each
 * gives the component classes a name in ComponentRegistry and lists the fields of those classes
 * and of the plain structs nested in them. Only settings are listed, while run state such as
 * clocks and live particles stays out.
 */
#include "engine/anim/registration.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/trail_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"

namespace eng::anim {

// The groups are static members of one type, so a class whose registered members are not public
// has a single friend to name: forming a member pointer is subject to access checks.
struct Registration {
    static void Clips() {
        using tmpl::Fields;
        // The string is the outside name and the member pointer the inside one. A member can be
        // renamed freely, but changing a string breaks the templates that use the old key.
        Fields<Curve>::Add("path", &Curve::path);
        Fields<Curve>::Add("property", &Curve::property);
        Fields<Curve>::Add("keys", &Curve::keys);
        Fields<Curve>::Add("sprites", &Curve::sprites);
        Fields<ClipEvent>::Add("time", &ClipEvent::time);
        Fields<ClipEvent>::Add("function", &ClipEvent::function);
        Fields<ClipEvent>::Add("arg", &ClipEvent::arg);
        Fields<AnimationClip>::Add("name", &AnimationClip::name);
        Fields<AnimationClip>::Add("length", &AnimationClip::length);
        Fields<AnimationClip>::Add("loop", &AnimationClip::loop);
        Fields<AnimationClip>::Add("curves", &AnimationClip::curves);
        Fields<AnimationClip>::Add("events", &AnimationClip::events);

        ComponentRegistry::Register<Animation>("Animation");
        // The keys drop the trailing underscore of the members, so templates don't depend on that
        // naming style.
        Fields<Animation>::Add("clips", &Animation::clips_);
        Fields<Animation>::Add("clip", &Animation::clip_);
        Fields<Animation>::Add("playAutomatically", &Animation::playAutomatically_);
        Fields<Animation>::Add("unscaledTime", &Animation::unscaledTime_);

        Fields<AnimatorStateDef>::Add("name", &AnimatorStateDef::name);
        Fields<AnimatorStateDef>::Add("clip", &AnimatorStateDef::clip);
        Fields<AnimatorStateDef>::Add("speed", &AnimatorStateDef::speed);
        ComponentRegistry::Register<Animator>("Animator");
        Fields<Animator>::Add("clips", &Animator::clips_);
        Fields<Animator>::Add("states", &Animator::states_);
        Fields<Animator>::Add("defaultState", &Animator::defaultState_);
        Fields<Animator>::Add("speed", &Animator::speed_);
        Fields<Animator>::Add("unscaledTime", &Animator::unscaledTime_);
    }

    // P is an instantiation of SkeletonPlayer, which declares these settings itself. The list
    // matches the settings copied by the SkeletonPlayer copy constructor, so a new one belongs in
    // both places.
    template <typename P>
    static void SkeletonFields() {
        using tmpl::Fields;
        Fields<P>::Add("skeletonDataAsset", &P::skeletonDataAsset);
        Fields<P>::Add("animations", &P::animations);
        Fields<P>::Add("startingAnimation", &P::startingAnimation);
        Fields<P>::Add("startingLoop", &P::startingLoop);
        Fields<P>::Add("timeScale", &P::timeScale);
        Fields<P>::Add("unscaledTime", &P::unscaledTime);
    }

    static void Skeletons() {
        using tmpl::Fields;
        // SkeletonData::Parse reads this struct too, through tmpl::Codec, so a key changed here
        // may also change what skeleton files have to spell.
        Fields<SkeletonAnimationData>::Add("name", &SkeletonAnimationData::name);
        Fields<SkeletonAnimationData>::Add("duration", &SkeletonAnimationData::duration);
        Fields<SkeletonAnimationData>::Add("loop", &SkeletonAnimationData::loop);
        Fields<SkeletonAnimationData>::Add("frames", &SkeletonAnimationData::frames);
        Fields<SkeletonAnimationData>::Add("parts", &SkeletonAnimationData::parts);
        ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
        ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
        // The two instantiations are unrelated types to the compiler, so each needs its own field
        // entries. A further base would need another call here and an explicit instantiation in
        // skeleton.cpp.
        SkeletonFields<SkeletonPlayer<Component>>();
        SkeletonFields<SkeletonPlayer<ui::Image>>();
    }

    static void Effects() {
        using tmpl::Fields;
        using P = ParticleSystem;
        Fields<Burst>::Add("time", &Burst::time);
        Fields<Burst>::Add("count", &Burst::count);
        ComponentRegistry::Register<P>("ParticleSystem");
        // No range is given here; ParticleSystem limits the values when it uses them. Duration is
        // raised to at least 0.001 s, maxParticles is held between 0 and 100000, coneAngle between
        // 0 and 180 degrees, and the sheet counts are raised to at least 1. The keys cover the
        // same fields as the ParticleSystem copy constructor, and a new field has to go into both.
        Fields<P>::Add("duration", &P::duration);
        Fields<P>::Add("looping", &P::looping);
        Fields<P>::Add("playOnAwake", &P::playOnAwake);
        Fields<P>::Add("startDelay", &P::startDelay);
        Fields<P>::Add("startLifetime", &P::startLifetime);
        Fields<P>::Add("startSpeed", &P::startSpeed);
        Fields<P>::Add("startSize", &P::startSize);
        Fields<P>::Add("startColor", &P::startColor);
        Fields<P>::Add("gravityModifier", &P::gravityModifier);
        Fields<P>::Add("simulationSpace", &P::simulationSpace);
        Fields<P>::Add("maxParticles", &P::maxParticles);
        Fields<P>::Add("rateOverTime", &P::rateOverTime);
        Fields<P>::Add("bursts", &P::bursts);
        Fields<P>::Add("direction", &P::direction);
        Fields<P>::Add("coneAngle", &P::coneAngle);
        Fields<P>::Add("sizeOverLifetime", &P::sizeOverLifetime);
        Fields<P>::Add("colorOverLifetimeStart", &P::colorOverLifetimeStart);
        Fields<P>::Add("colorOverLifetimeEnd", &P::colorOverLifetimeEnd);
        Fields<P>::Add("sheetColumns", &P::sheetColumns);
        Fields<P>::Add("sheetRows", &P::sheetRows);
        Fields<P>::Add("sheetCycles", &P::sheetCycles);
        Fields<P>::Add("sortingOrder", &P::sortingOrder);
        Fields<P>::Add("unscaledTime", &P::unscaledTime);
        Fields<P>::Add("material", &P::material);
        Fields<P>::Add("randomSeed", &P::randomSeed);

        using T = TrailRenderer;
        // The names after this point use T, so keys shared with the particle system, such as
        // startColor and material, are separate entries on another class.
        ComponentRegistry::Register<T>("TrailRenderer");
        Fields<T>::Add("time", &T::time);
        Fields<T>::Add("minVertexDistance", &T::minVertexDistance);
        Fields<T>::Add("startWidth", &T::startWidth);
        Fields<T>::Add("endWidth", &T::endWidth);
        Fields<T>::Add("startColor", &T::startColor);
        Fields<T>::Add("endColor", &T::endColor);
        Fields<T>::Add("emitting", &T::emitting);
        Fields<T>::Add("maxPoints", &T::maxPoints);
        Fields<T>::Add("sortingOrder", &T::sortingOrder);
        Fields<T>::Add("unscaledTime", &T::unscaledTime);
        Fields<T>::Add("material", &T::material);
    }
};

// Expects to run again after a teardown has cleared the registries, so a new group must be called
// from here and not from a static initializer, which runs just once.
void RegisterComponents() {
    Registration::Clips();
    Registration::Skeletons();
    Registration::Effects();
}

}  // namespace eng::anim

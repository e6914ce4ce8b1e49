/*
 * Ties the string names used in level templates to C++ component types and to the members a
 * template may fill. The work is one straight run of calls with no branch and no result: a type
 * goes into the component registry, and its fields go into a list addressed by that type. The
 * strings are therefore part of the data format, and renaming one cuts off any template that still
 * uses the old name.
 */
#include "puzzle/objects/object_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/objects/conveyor.h"
#include "puzzle/objects/cube_random_color.h"
#include "puzzle/objects/item_add.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/plate_collider.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/objects/win_stage.h"

namespace Orvane {

void RegisterObjectComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<ItemObj>("ItemObj");
    ENG_TEMPLATE_FIELD(ItemObj, hingeJointEnable);
    // The key tMats differs from the member tMatNames, so the pair is spelled out; the macro takes
    // a single name for both.
    eng::tmpl::Fields<ItemObj>::Add("tMats", &ItemObj::tMatNames);
    ENG_TEMPLATE_FIELD(ItemObj, unlockEvent);
    ENG_TEMPLATE_FIELD(ItemObj, breakEvent);
    ComponentRegistry::Register<NailObj>("NailObj");
    ENG_TEMPLATE_FIELD(NailObj, ShapeType);
    ENG_TEMPLATE_FIELD(NailObj, rayPoint);
    ENG_TEMPLATE_FIELD(NailObj, IceNeedTime);
    ENG_TEMPLATE_FIELD(NailObj, rayScale);
    // The key starts with a capital and the member does not, so this pair is spelled out too.
    eng::tmpl::Fields<NailObj>::Add("NailType", &NailObj::nailType);
    // PlateColliderPart, like DelayAction further down, gets field bindings but no component name
    // here: it is described as data and not as something to add to an object by name.
    eng::tmpl::Fields<PlateColliderPart>::Add("points", &PlateColliderPart::points);
    ComponentRegistry::Register<PlateCollider>("PlateCollider");
    ENG_TEMPLATE_FIELD(PlateCollider, thickness);
    ENG_TEMPLATE_FIELD(PlateCollider, parts);
    ComponentRegistry::Register<ChainLook>("ChainLook");
    // conveyor levels, the level-end stage and the events' collectibles name these too
    ComponentRegistry::Register<ConveyorPath>("ConveyorPath");
    ComponentRegistry::Register<PathFollower>("PathFollower");
    ComponentRegistry::Register<ConveyerBelt>("ConveyerBelt");
    ComponentRegistry::Register<WinStage>("WinStage");
    ComponentRegistry::Register<WinStagePlayAnim>("WinStagePlayAnim");
    ENG_TEMPLATE_FIELD(WinStagePlayAnim, animStr);
    ENG_TEMPLATE_FIELD(WinStagePlayAnim, playTime);
    ENG_TEMPLATE_FIELD(WinStagePlayAnim, delayActions);
    ENG_TEMPLATE_FIELD(DelayAction, DelayTime);
    ENG_TEMPLATE_FIELD(DelayAction, Action);
    ComponentRegistry::Register<CubeRandomColor>("CubeRandomColor");
    ENG_TEMPLATE_FIELD(CubeRandomColor, randomIndex);
    ENG_TEMPLATE_FIELD(CubeRandomColor, randomGroup);
    // the pushes a plate may get when its last nail leaves
    ComponentRegistry::Register<ItemAddForce>("ItemAddForce");
    ENG_TEMPLATE_FIELD(ItemAddForce, forceValue);
    ComponentRegistry::Register<ItemAddForceDuration>("ItemAddForceDuration");
    ENG_TEMPLATE_FIELD(ItemAddForceDuration, forceValue);
    ENG_TEMPLATE_FIELD(ItemAddForceDuration, isDir);
    ENG_TEMPLATE_FIELD(ItemAddForceDuration, dirIndex);
    ENG_TEMPLATE_FIELD(ItemAddForceDuration, isRotateAddForce);
    ComponentRegistry::Register<CollectionObj>("CollectionObj");
}

}  // namespace Orvane

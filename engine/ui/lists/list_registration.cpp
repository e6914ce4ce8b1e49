#include "engine/ui/lists/list_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/ui/lists/carousel.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/lists/dynamic_scroll_view.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/ui_event_codec.h"

namespace eng::ui {

struct ListRegistration {
    static void All() {
        using tmpl::Fields;
        Fields<ScrollListBase>::Add("cellTemplate", &ScrollListBase::cellTemplate_);
        Fields<ScrollListBase>::Add("paddingHead", &ScrollListBase::paddingHead_);
        Fields<ScrollListBase>::Add("paddingTail", &ScrollListBase::paddingTail_);
        Fields<ScrollListBase>::Add("spacing", &ScrollListBase::spacing_);
        Fields<ScrollListBase>::Add("horizontal", &ScrollListBase::horizontal_);
        ComponentRegistry::Register<DynamicScrollView>("DynamicScrollView");
        Fields<CarouselBase>::Add("cellTemplate", &CarouselBase::cellTemplate_);
        Fields<CarouselBase>::Add("horizontal", &CarouselBase::horizontal_);
        Fields<CarouselBase>::Add("spacing", &CarouselBase::spacing_);
        Fields<CarouselBase>::Add("snapDuration", &CarouselBase::snapDuration_);
        Fields<CarouselBase>::Add("autoScroll", &CarouselBase::autoScroll_);
        Fields<CarouselBase>::Add("autoScrollInterval", &CarouselBase::autoScrollInterval_);
        Fields<CarouselBase>::Add("outerScroll", &CarouselBase::outerScroll_);
        Fields<CarouselBase>::Add("onIndexChanged", &CarouselBase::onIndexChanged_);
        ComponentRegistry::Register<CountdownLabel>("CountdownLabel");
        Fields<CountdownLabel>::Add("label", &CountdownLabel::label_);
    }
};

void RegisterListComponents() { ListRegistration::All(); }

}  // namespace eng::ui

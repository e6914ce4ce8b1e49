#include "engine/ui/lists/list_registration.h"

#include "engine/template/fields.h"
#include "engine/ui/lists/recycling_list.h"

namespace eng::ui {

struct ListRegistration {
    static void All() {
        using tmpl::Fields;
        Fields<ScrollListBase>::Add("cellTemplate", &ScrollListBase::cellTemplate_);
        Fields<ScrollListBase>::Add("paddingHead", &ScrollListBase::paddingHead_);
        Fields<ScrollListBase>::Add("paddingTail", &ScrollListBase::paddingTail_);
        Fields<ScrollListBase>::Add("spacing", &ScrollListBase::spacing_);
        Fields<ScrollListBase>::Add("horizontal", &ScrollListBase::horizontal_);
    }
};

void RegisterListComponents() { ListRegistration::All(); }

}  // namespace eng::ui

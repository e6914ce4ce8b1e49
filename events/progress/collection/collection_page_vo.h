#pragma once

#include "framework/ui/ui_data.h"

namespace Orvane {

// openIndex: 1 the lobby's race button, 2 the lobby's automatic opening.
struct UICollectionRacePageVo : UIVo {
    int openIndex = 0;
};
// openIndex: 0 an event page or a lobby pop-up, 1 the lobby's gift button, 2 the random gift offer.
struct UICollectionPersonalGiftPackPageVo : UIVo {
    int openIndex = 0;
};
struct UICollectionRaceGiftPackPageVo : UIVo {
    int openIndex = 0;
};

}  // namespace Orvane

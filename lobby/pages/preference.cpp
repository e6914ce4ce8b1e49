/*
 * Reads, stores and applies the graphics mode; Choose and ApplyStored both end in Apply.
 */
#include "lobby/pages/preference.h"

#include "data/save/prefs_data_service.h"
#include "engine/loop/time.h"

namespace Orvane::Preference {

int Stored() {
    if (!PrefsDataService::HasSetting(kKey)) return kQualityFirst;
    return PrefsDataService::GetInt(kKey) == kPerformanceFirst ? kPerformanceFirst : kQualityFirst;
}

void Apply(int mode) {
    // Any mode other than kPerformanceFirst, say 7, gets quality level 3 and 60 frames here.
    const bool performance = mode == kPerformanceFirst;
    eng::Time::SetQualityLevel(performance ? 1 : 3);
    eng::Time::SetTargetFrameRate(performance ? 30 : 60);
}

void Choose(int mode) {
    PrefsDataService::SetInt(kKey, mode);
    PrefsDataService::SaveDatas();
    Apply(mode);
}

void ApplyStored() { Apply(Stored()); }

}  // namespace Orvane::Preference

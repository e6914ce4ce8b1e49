#pragma once

#include <string>
#include <utility>
#include <vector>

#include "puzzle/state/match_types.h"

namespace Orvane {

class NailObj;

// The nails still on the model, by colour. Colours keep the order in which they
// first appeared, for the life of the index, so the weighting's ties go to the
// colour seen first.
class ColorNailDid {
public:
    using Entry = std::pair<MatchColorType, std::vector<NailObj*>>;

    void Clear();
    void TryAddNailObj(NailObj* nail);
    void TryRemoveNailObj(NailObj* nail);
    // Null for a colour never seen.
    const std::vector<NailObj*>* GetNailObjsByColor(MatchColorType color) const;
    const std::vector<Entry>& NailObjDic() const { return dic_; }
    std::string ToString() const;

private:
    std::vector<Entry> dic_;
};

}  // namespace Orvane

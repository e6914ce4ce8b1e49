#pragma once

namespace Orvane {

// Whether a gift card of this shop id may be offered: the limited, upgrade and plain rows by
// the shop's own rules, the pass card while no pass is bought, the festival card while the
// festival shows.
bool GiftPackOffered(int shopId);

}  // namespace Orvane

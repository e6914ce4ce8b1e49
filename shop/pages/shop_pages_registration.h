#pragma once

namespace Orvane {

// The component classes and template fields of the shop's pages, sections, strips and cards.
void RegisterShopPageComponents();

}  // namespace Orvane

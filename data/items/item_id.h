#pragma once

namespace Orvane {

// The item ids the code names; every item is a row of the item table.
enum class ItemId {
    None = 0,
    Star = 1,
    Diamond = 2,
    UniversalCard = 3,
    Coin = 4,
    Energy = 5,
    AddSpareItem = 6,
    BreakItem = 7,
    ClearNail = 8,
    Energy_Infinite = 9,
    Pigge = 10,
    WinningStreak = 12,
    UnlockBox = 501,
    Nail_0 = 700,
    Nail_1 = 701,
    Nail_2 = 702,
    Nail_3 = 703,
    Nail_4 = 704,
    Nail_5 = 705,
    Nail_6 = 706,
    Nail_7 = 707,
    Nail_8 = 708,
    Nail_9 = 709,
    Nail_10 = 710,
    CollectionPersonalx2 = 1100,
    CollectionRacex2 = 1200,
    EasterEgg = 1300,
};

// The item table's `type` column.
enum class ItemType { None = 0, Common = 1, Skin = 2, Item = 3, Endless = 4, Purchase = 99 };

enum class ControllerType {
    Level = 0,
    DailySigin = 1,
    Item = 2,
    Collect = 3,
    Skin = 4,
    ByteLeftBar = 5,
    Guide = 6,
    GiftPack = 7
};

}  // namespace Orvane

namespace Orvane::Module::Race {

// Payload of "EventID_Item_Consume": what was spent.
struct ItemConsumeArgs {
    int id = 0;
    int num = 0;
};

}  // namespace Orvane::Module::Race

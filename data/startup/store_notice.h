#pragma once

// While the store cannot keep what is saved (a full disk, a read-only data folder), the
// player is told so once, in a notice over the first page; it goes away by itself when the
// store can be written again.
namespace Orvane::StoreNotice {

// Rows of the language table: the notice's title and text.
inline constexpr int kTitleText = 27001;
inline constexpr int kBodyText = 27002;

// Once a frame, after the store's retry.
void Update();
// Whether the notice is up.
bool Showing();

}  // namespace Orvane::StoreNotice

#pragma once

#include <string>

// When the data folder cannot be written (a full disk, a read-only folder) the game still
// starts: on what is stored, opened read-only, or on an empty store when nothing can be
// read. It says progress cannot be saved and keeps trying to open the file for writing;
// once it can, every loaded record is written there. A run that could read nothing of the file
// never writes over progress the file turns out to hold.
namespace Orvane::StoreRetry {

// Opens the store file for writing, else read-only, else an empty store in memory. False
// (the reason in `error`) only when not even that could be made.
bool Open(const std::string& path, std::string* error = nullptr);
// The store in use cannot keep what is saved.
bool Waiting();
// Once a frame: every second while waiting, tries to open the file for writing again.
// True in the frame it succeeded.
bool Tick(float dt);

}  // namespace Orvane::StoreRetry

#pragma once

// The kind of a level: the table its row comes from.
enum class LevelType { Normal = 0, Build = 1, Easter = 2 };

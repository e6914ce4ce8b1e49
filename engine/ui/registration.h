#pragma once

namespace eng::ui {

// Registers every UI component class by name with its template fields, and the
// node key "rect" that gives a template node a RectTransform. Registration is
// static state the teardown clears: the game's start-up (and each test) calls it.
// docs/ui.md lists the fields.
void RegisterComponents();

}  // namespace eng::ui

#pragma once

namespace eng::ui {

// Template fields of the list components (clears with the teardown, like the UI
// components'). A game list type also calls its own RegisterFields, e.g.
// RecyclingList<Row, Context>::RegisterFields(), and registers its class by name.
void RegisterListComponents();

}  // namespace eng::ui

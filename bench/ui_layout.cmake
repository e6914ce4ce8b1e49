game_benchmark(ui_layout_bench ui_layout_bench.cpp DEPS engine_ui)

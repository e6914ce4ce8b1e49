game_benchmark(text_bench text_bench.cpp DEPS engine_core engine_system)

game_benchmark(anim_bench anim_bench.cpp DEPS engine_anim)

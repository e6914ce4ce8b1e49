game_benchmark(tween_bench tween_bench.cpp DEPS engine_tween)

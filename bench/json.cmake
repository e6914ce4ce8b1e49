game_benchmark(json_bench json_bench.cpp DEPS engine_json)

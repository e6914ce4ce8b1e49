game_benchmark(json_bench json_bench.cpp DEPS engine_json data_save data_config engine_storage engine_core)

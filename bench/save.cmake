game_benchmark(save_bench save_bench.cpp DEPS data_save engine_storage engine_core SQLite::SQLite3)

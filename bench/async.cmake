game_benchmark(async_bench async_bench.cpp DEPS engine_async)

game_benchmark(startup_bench startup_bench.cpp DEPS data_startup engine_testing_worlds engine_render engine_loop
               engine_assets framework_bus engine_core SDL2::SDL2)
# the launcher's templates and the config tables are read from the source tree's assets
target_compile_definitions(startup_bench PRIVATE STARTUP_BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")

game_benchmark(level_play_bench level_play_bench.cpp DEPS puzzle_level puzzle_objects puzzle_state tools_levelgen
               data_config engine_testing_worlds engine_loop engine_physics engine_render engine_rope engine_assets
               engine_scene engine_system framework_bus PkgConfig::BULLET)
# the shipped level tables, templates and level sources are read from the source tree
target_compile_definitions(level_play_bench PRIVATE LEVEL_BENCH_ROOT="${PROJECT_SOURCE_DIR}")

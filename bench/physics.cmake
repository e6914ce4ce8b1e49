game_benchmark(physics_bench physics_bench.cpp DEPS engine_physics engine_scene engine_loop PkgConfig::BULLET)

game_benchmark(render_bench render_bench.cpp DEPS app_showcase engine_testing_worlds engine_render engine_ui engine_loop engine_core SDL2::SDL2
               PkgConfig::GLESV2)

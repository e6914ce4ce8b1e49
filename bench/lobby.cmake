game_benchmark(lobby_bench lobby_bench.cpp DEPS lobby_home data_startup data_save framework_ui framework_widgets
               framework_lang engine_ui engine_testing_worlds)
# the lobby's templates are read from the source tree's assets
target_compile_definitions(lobby_bench PRIVATE LOBBY_BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")

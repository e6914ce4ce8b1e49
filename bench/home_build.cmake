game_benchmark(home_build_bench home_build_bench.cpp DEPS lobby_build lobby_home data_config data_homebuild data_items
               data_save data_startup framework_assets framework_ui framework_widgets framework_lang engine_camera
               engine_render engine_ui engine_ui_lists engine_ui_effects engine_testing_worlds)
# the homes, the scene and the tab are read from the source tree's assets
target_compile_definitions(home_build_bench PRIVATE HOME_BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")

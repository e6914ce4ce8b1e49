game_benchmark(shop_bench shop_bench.cpp DEPS shop_pages shop_rewards shop_purchase lobby_home data_config data_save
               data_items framework_ui framework_widgets framework_lang engine_ui engine_ui_lists engine_ui_effects
               engine_render engine_anim engine_testing_worlds)
# the shop's tables and templates are read from the source tree's assets
target_compile_definitions(shop_bench PRIVATE SHOP_BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")

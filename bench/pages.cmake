game_benchmark(pages_bench pages_bench.cpp DEPS framework_ui framework_widgets engine_testing_worlds)
# the UI frame's template is read from the source tree's assets
target_compile_definitions(pages_bench PRIVATE PAGES_BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")

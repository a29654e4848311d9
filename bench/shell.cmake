# Start-up of the program to the first paint of the main menu, against a bare Qt window.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE qvui)
target_compile_definitions(bench_startup PRIVATE QV_APP_PATH="${QV_APP_PATH}")
add_dependencies(bench_startup qvappdata)
set_target_properties(bench_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Amortization schedules: opening the window of a 30-year schedule, and what printing every
# schedule of a 10-loan project adds to the print run.
add_executable(bench_schedule ${CMAKE_CURRENT_LIST_DIR}/bench_schedule.cpp)
target_link_libraries(bench_schedule PRIVATE qvui)
target_compile_definitions(bench_schedule PRIVATE QV_APP_PATH="${QV_APP_PATH}")
add_dependencies(bench_schedule qvappdata)
set_target_properties(bench_schedule PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

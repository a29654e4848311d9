# The batch print run of the sample project into one PDF, against plain QPdfWriter pages.
add_executable(qvprintbench ${CMAKE_CURRENT_LIST_DIR}/printbench.cpp)
target_link_libraries(qvprintbench PRIVATE qvprint)
set_target_properties(qvprintbench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QV_APP_PATH})
add_dependencies(qvprintbench qvappdata)

# The `skyline prefs` subcommand, kept as a small library so the app and its tests share it.
include_guard(GLOBAL)

add_library(skyline_prefs_command STATIC ${CMAKE_CURRENT_LIST_DIR}/prefs_command.cpp)
target_link_libraries(skyline_prefs_command PUBLIC skyline_engine_prefs PRIVATE skyline_warnings)

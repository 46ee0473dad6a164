# The program's sources: the command line, the headless run, the window
# loop. One list for the desktop's whirligo (CMakeLists.txt) and the browser
# build's page and node simulator (web/CMakeLists.txt).
set(WHIRLIGO_APP_SOURCES assets_dir.cpp browser_page.cpp main.cpp options.cpp resume_keeper.cpp resume_point.cpp
    resume_screens.cpp run_headless.cpp run_window.cpp session.cpp submit.cpp
    board_address.cpp board_screen.cpp daily_board.cpp fetch_network.cpp headless_board.cpp replay_load.cpp replay_outbox.cpp
    window_games.cpp)
list(TRANSFORM WHIRLIGO_APP_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

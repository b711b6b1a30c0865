uzeraz_add_movie(movie_player SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/player
  SHARED_FILES common/Theme.js)

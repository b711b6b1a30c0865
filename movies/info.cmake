uzeraz_add_movie(movie_info SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/info)

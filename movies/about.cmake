uzeraz_add_movie(movie_about SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/about)

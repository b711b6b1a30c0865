uzeraz_add_movie(movie_about SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/about
  SHARED_FILES common/Theme.js common/CaptionBar.qml common/CloseButton.qml)

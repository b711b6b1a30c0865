uzeraz_add_movie(movie_info SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/info
  SHARED_FILES common/Theme.js common/CaptionBar.qml common/CloseButton.qml)

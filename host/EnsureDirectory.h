// The output folder check of the flows that save a file: the messages the
// user is shown when the folder's path is invalid, missing or cannot be made.
#pragma once

#include <string>

class QWidget;

// Checks the folder, offers to create it when it is missing; 1 when it exists
// afterwards, 0 otherwise (the user has been told why, or said No).
int EnsureDirectory(QWidget* owner, const std::string& directory);

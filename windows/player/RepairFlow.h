// The dialog side of "Save Repaired Copy...": the Save dialog (NAME.fixed.flv
// beside the file), the folder check, the repair, and the message that names
// what was mended or why it failed.
#pragma once

#include <string>

class QWidget;

void RunRepairFlow(QWidget* owner, const std::string& filePath);

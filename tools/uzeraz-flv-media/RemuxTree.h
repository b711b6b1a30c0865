// remux -r: a whole tree of FLV files converted, resumably.
#pragma once

#include "uzeraz-flv/CommandLine.h"

int RunRemuxTree(const CommandArgs& args);

// Start-up's question: is a movie runtime there, and new enough for the
// program's movies?
#pragma once

// Creates a throw-away control, asks its version and releases it; true when
// the major version is 8 or more. Every failure answers false.
bool IsFlashPlayerUsable();

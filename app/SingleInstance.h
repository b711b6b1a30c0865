// The sending half of the single-instance rule: a second start hands its file
// to the running player window and ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The instance lock's name.
inline constexpr const char* kInstanceMutexName = "{169A6AC4-9C11-402d-804C-8C6EAA98DC54}";

// How long a start that finds the lock held keeps asking for the window: the
// holder may still be starting.
inline constexpr std::chrono::milliseconds kRunningInstanceWait{5000};

// Takes the instance lock, keeping it for the life of the process when this
// is the first instance, and returns false: go on as the player. When another
// instance holds it, finds its window titled contract::kPlayerWindowTitle, sends it
// files in one record (when there are any; relative paths made absolute
// against this process's folder first, paths too long to open left out) and
// waits until the window has opened them, asks the window to come to the
// front, and returns true: this process should end. Files past what one
// record carries are left out, and *leftOut (when given) says how many.
// When the holder goes away meanwhile this process takes the lock itself; when
// it never shows a window within wait, returns false without the lock. When
// the lock cannot be had at all (no safe runtime folder, something else at
// the lock's name), returns false and says why in *off: the player then runs
// as an instance of its own.
bool HandOffToRunningInstance(const std::vector<std::string>& files,
                              std::chrono::milliseconds wait = kRunningInstanceWait,
                              std::string* off = nullptr, std::size_t* leftOut = nullptr);

// The line that says single instance is off: what is at path (or why it
// cannot be used), from errno as the failure left it.
std::string SingleInstanceOffText(const std::string& path, int error);

// Whether this process holds the instance lock, so it is the one that serves
// the copy-data channel.
bool HoldsInstanceLock();

// Lets go of the instance lock, so that a start from now on becomes the
// instance at once. The caller has stopped serving the copy-data channel.
void ReleaseInstanceLock();

// filePath made absolute against the current folder, unchanged when it is
// absolute already, empty, or the current folder cannot be told.
std::string AbsoluteHandOffPath(const std::string& filePath);

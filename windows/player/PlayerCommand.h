// The player window's command table: what each command id carried by a menu
// item or a key does, and when it can run (the menu greys it otherwise, and
// a key does nothing). The ids, texts and keys are the resource's
// (res/CommandIds.h, res/Menus.cpp); rows are joined by id.
#pragma once

#include <span>
#include <string>

class PlayerDialog;

// What a command needs before it can run; OnCommand asks it once, so the
// handlers never ask again.
enum class CommandNeeds
{
    Nothing,
    File,      // a file open: PlayingState 1 (playing) or 2 (paused)
    Mp3Audio,  // a file open whose audio is MP3
    Audio,     // a file open with audio
    Damage,    // a file open that is damaged or has no keyframe index
    Folder,    // a file opened once, even one that did not play: its folder
    KeepAbove, // a window system that lets a window stay above the others
    Chapters,  // a file open that has chapters
    Clip,      // a file open with a clip's start or end set
};

// What the needs are read against.
struct CommandFacts
{
    int playingState = 0;
    bool hasPath = false;     // a file opened once
    unsigned audioHeader = 0; // the first audio tag's flags byte
    bool hasAudio = false;
    bool repairable = false;
    bool canKeepAbove = true;
    bool hasChapters = false;
    bool hasClip = false;
};

bool NeedsMet(CommandNeeds needs, const CommandFacts& facts);

struct PlayerCommand
{
    unsigned id;
    CommandNeeds needs;
    void (*run)(PlayerDialog&);
};

// Every command with a handler, one row a command.
std::span<const PlayerCommand> PlayerCommands();

// Commands that carry a value, as the desktop's media controls ask for them:
// a time, a volume, a speed, a file. The value is text, as a movie
// command's arguments are; each row says what it holds.
struct PlayerValueCommand
{
    unsigned id;
    CommandNeeds needs;
    void (*run)(PlayerDialog&, const std::string& value);
};

std::span<const PlayerValueCommand> PlayerValueCommands();

// The Aspect Ratio items: each sets the movie's AspectRatio to its value, and
// the menu ticks the one whose value the movie holds. They need nothing.
struct AspectItem
{
    int value;
    unsigned id;
};

std::span<const AspectItem> AspectItems();

// The Go To items 10 % to 90 %: each goes to its share of the file. They
// need a file.
struct GoToItem
{
    int percent;
    unsigned id;
};

std::span<const GoToItem> GoToItems();

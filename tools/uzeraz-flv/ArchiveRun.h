// Runs a per-file command over files and whole folders: walks the paths
// (FileWalk.h), hands whole files to worker threads, and prints each file's
// result in the order of the walk, whatever the number of workers, so that
// two runs over the same archive print the same bytes. While standard error
// is a terminal it shows a progress line there (files done, total, MB/s).
//
//   ArchiveOptions options;
//   if (!ArchiveOptionsFrom(args, options))
//       return kExitUsage;
//   return RunArchive(args.operands, options, [](const std::string& path) { ... });
#pragma once

#include "CommandLine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What one file gave: the per-file function fills it; the run prints it.
struct FileOutcome
{
    // The file's exit status; the run's is the highest of all.
    int status = 0;
    // The text shape's lines, each ending in '\n'.
    std::string text;
    // One JSON object (no newline); left empty, an error becomes
    // {"path": ..., "error": ...} in JSON lines and is left out of an array.
    std::string json;
    // Why the file failed: "uzeraz-flv: PATH: ERROR" on standard error.
    std::string error;
    // How much of the archive the file is, for the MB/s of the progress line.
    std::uint64_t bytes = 0;
};

using FileFunction = std::function<FileOutcome(const std::string& path)>;

enum class OutputShape
{
    Text,      // each file's text, files separated by textSeparator
    JsonArray, // one JSON array of the objects
    JsonLines, // one JSON object a line, errors included
};

struct ArchiveOptions
{
    OutputShape shape = OutputShape::Text;
    bool recursive = false;
    // Worker threads; 0: one for each core this process may run on.
    unsigned jobs = 0;
    // What an entry the walk could not read (a folder, a broken link) gives,
    // for commands whose lines carry a status and whose summary counts it;
    // left empty, the error alone, with the status of an unreadable input.
    std::function<FileOutcome(const std::string& path, const std::string& error)> unreadable;
    const char* textSeparator = "\n";
};

// Takes -r, --json, --jsonl and -j N from a per-file command's arguments;
// false, the usage error printed, for a bad number of workers.
bool ArchiveOptionsFrom(const CommandArgs& args, ArchiveOptions& options);

// Runs `run` once for each file of the walk; the exit status of the run.
int RunArchive(const std::vector<std::string>& paths, const ArchiveOptions& options,
               const FileFunction& run);

// One worker a core this process may run on.
unsigned DefaultJobs();

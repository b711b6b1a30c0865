// Temporary movie files: unique names in a private folder of the user's,
// created by us and written through the descriptor that created them, locked
// while their window lives, and their removal (also of those that a killed
// process left behind).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Owns one open file descriptor.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    int Release();
    // Closes the descriptor; 0 or the errno of a failed close.
    int Close();

private:
    int m_fd = -1;
};

// Why no file could be made: the errno of the last attempt (0 when none was
// made) and the candidate it was made on (empty when the name did not fit).
struct TempFileError
{
    int code = 0;
    std::string path;
};

// Where movie files are made: the folder "uzeraz-movies" in the user's
// runtime folder (see desktop::RuntimeDirectory), created 0700 when missing.
// No one else can make or take a name in it, so every name is ours to use.
// Empty when it cannot be made or is anything but a private folder of ours;
// *error then says why and names the folder.
std::string MovieFileDirectory(TempFileError* error = nullptr);

// directory and name joined as one path, or an empty text when the result
// would not fit in PATH_MAX bytes with its terminator. An absolute name stands
// for itself.
std::string CombinePath(std::string_view name, std::string_view directory);

// The millisecond tick count that seeds the name generator.
std::uint32_t TickCount();

// The name generator: the same sequence of numbers 0 to 32767 for the same
// seed, so two windows seeded in the same millisecond draw the same names.
class NameRandom
{
public:
    explicit NameRandom(std::uint32_t seed) : m_state(seed) {}
    int Next();

private:
    std::uint32_t m_state;
};

// The name for one drawn number: prefix, count base-36 digits least
// significant first ("a"-"z" for 0-25, "0"-"9" for 26-35), ".", extension.
std::string TempFileNameFor(std::string_view prefix, int count, int number,
                            std::string_view extension);

// Finds a free name in directory (empty: MovieFileDirectory()) and creates the
// file there: exclusively, never through a link, readable and writable by the
// owner only, so a name that exists in any form is skipped and never replaced.
// The file is locked (flock) before it is handed out; the lock lasts as long
// as the descriptor (or a duplicate of it) stays open, and marks the file as
// in use for RemoveStaleMovieFiles. On success outPath holds the path and
// outFile the descriptor to write the contents through. On failure outPath is
// empty (left untouched when the directory or prefix is unusable): it only
// ever names a file made here, so whoever deletes it later deletes nothing of
// anyone else's.
bool MakeTempFileName(std::string_view directory, std::string_view prefix,
                      std::string_view extension, std::string& outPath, UniqueFd& outFile,
                      TempFileError* error = nullptr);
// The same with an explicit seed.
bool MakeTempFileName(std::string_view directory, std::string_view prefix,
                      std::string_view extension, std::string& outPath, UniqueFd& outFile,
                      std::uint32_t seed, TempFileError* error = nullptr);

// Whether name has the pattern of a movie file: "tv_", five of "a"-"z" and
// "0"-"9", ".swf".
bool IsMovieFileName(std::string_view name);

// Deletes the movie files in directory (empty: MovieFileDirectory()) that no
// live process holds locked: those of instances that were killed. Returns
// how many went.
int RemoveStaleMovieFiles(const std::string& directory = {});

// Writes all of data to fd; 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size);

// Makes the file writable by its owner when asked (and it is a plain file),
// then deletes it. Failures are ignored: a file that cannot go stays.
void ForceDeleteFile(const std::string& path, bool clearReadOnly);

} // namespace host

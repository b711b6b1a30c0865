// Where extracted audio goes, named as a shell's ">" would take the name, but
// never left partial. A regular file (new, existing, or what a symbolic link
// names, even one that does not exist yet) is written as an unnamed file in
// its folder and given the name only once complete, so a copy that fails or
// is killed leaves nothing behind and an existing file as it was. Where the
// file system has no unnamed files, a hidden named one is used instead (and
// a kill can leave that behind). Anything else (a pipe, a terminal, a
// device) is written directly.
//
// As with ">", an existing file that may not be written is refused: one
// without write permission ("Permission denied", even for the superuser,
// since the file says it is not to be changed), one on a read-only file
// system. A replacement keeps the file's permissions and, where it may, its
// owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

class FlvOutputFile
{
public:
    // unnamedFiles false always writes through a named temporary, as on file
    // systems without unnamed files, so both ways can be tried.
    explicit FlvOutputFile(bool unnamedFiles = true) : m_unnamedFiles(unnamedFiles) {}
    ~FlvOutputFile();
    FlvOutputFile(const FlvOutputFile&) = delete;
    FlvOutputFile& operator=(const FlvOutputFile&) = delete;

    bool Open(const std::string& path);
    // Writes to fd, which stays open and owned by the caller.
    void Attach(int fd);

    // Every byte or false (a short write, a full disk).
    bool Write(const std::uint8_t* data, std::size_t n);
    // Closes and puts the file in place; false when either fails.
    bool Commit();
    // Drops what was written to a temporary file.
    void Abort();

    int errorNumber() const { return m_errorNumber; }
    // The descriptor written to, for writers that go back to fill in sizes
    // (container muxers seek it); -1 when closed.
    int fd() const { return m_fd; }
    // Whether a temporary file is being written (unnamed or not).
    bool throughTemporary() const { return m_dirFd >= 0; }

private:
    bool Fail();
    bool OpenDirectly(const std::string& path);
    bool CreateUnnamed();
    bool CreateNamed();
    bool LinkAs(const std::string& name);
    bool PutUnnamedInPlace();
    bool PutNamedInPlace();
    bool IsInPlace() const;
    void Reset();

    bool m_unnamedFiles = true;
    int m_fd = -1;
    bool m_owned = false;
    int m_dirFd = -1;        // the output's folder, when writing a temporary
    std::string m_name;      // the output's name in it
    bool m_replaces = false; // a file had that name when the output was opened
    bool m_unnamed = false;  // m_fd is an unnamed file
    std::string m_tempName;  // a named temporary in that folder
    int m_errorNumber = 0;
};

// Whether the output (the descriptor outFd when not negative, else the file
// at outPath) is the open input itself: writing it would destroy what is
// being read, so every copy refuses it before creating or truncating.
bool OutputIsInput(int inputFd, const std::string& outPath, int outFd = -1);

} // namespace flv

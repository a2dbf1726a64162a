#pragma once
// What some real file systems lack, played inside a test program: renames that swap two
// names or refuse to replace one (renameat2's flags), and hard links (FAT has neither).
// filesystemkinds.cpp interposes renameat2, link and linkat for the whole process: list it
// among the sources of the tests that use it, and of no other.

namespace filesystemkinds {

enum class Kind { Full, NoSwap, NoSwapNoLinks };

// Plays the kind while it lives.
class PlayedAs {
public:
    explicit PlayedAs(Kind kind);
    ~PlayedAs();
    PlayedAs(const PlayedAs&) = delete;
    PlayedAs& operator=(const PlayedAs&) = delete;
};

} // namespace filesystemkinds

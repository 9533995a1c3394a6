#pragma once

#include <thread>

// Reads the system's font configuration (its settings files and the caches
// of its font folders) on a thread of its own while the program starts up.
// The main window's first text needs it and would otherwise wait for it
// there; the font database reads the configuration loaded here, so nothing
// is read twice. Where fonts are not found through the font configuration
// library, or the system starts no thread, nothing is read ahead.
class LettertypenVooraf
{
public:
    LettertypenVooraf();
    ~LettertypenVooraf();
    LettertypenVooraf(const LettertypenVooraf &) = delete;
    LettertypenVooraf &operator=(const LettertypenVooraf &) = delete;

    // Returns once the configuration is read: before the first widget
    // measures its text.
    void Wacht();

private:
    std::thread m_draad;
};

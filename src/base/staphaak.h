#pragma once

#include <functional>
#include <utility>

// A point between two steps of work that changes the disk, where a test can
// kill the program to see what a crash or a power cut there leaves behind.
// The work calls it before each such step; outside those tests it holds
// nothing and does nothing.
class StapHaak
{
public:
    void zet(std::function<void()> haak) { m_haak = std::move(haak); }
    void operator()() const
    {
        if (m_haak)
            m_haak();
    }

private:
    std::function<void()> m_haak;
};

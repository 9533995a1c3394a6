/*
 * Records print jobs in memory so that their contents can be inspected afterwards. Drawing calls
 * go to the last job in m_jobs while m_open is set; otherwise they only raise m_stray. endJob
 * copies the finished job to m_printed, while an aborted job remains in m_jobs alone.
 */
#include "base/recordingpainter.h"

QList<RecordingPainter::Text> RecordingPainter::Job::textsOn(int page) const
{
    QList<Text> out;
    for (const Text &t : texts)
        if (t.page == page)
            out.append(t);
    return out;
}

void RecordingPainter::setOrientation(Orientation orientation)
{
    if (m_open)
        ++m_stray;
    // The new orientation takes effect even during a job, but that job keeps the one it began
    // with.
    m_orientation = orientation;
}

int RecordingPainter::pageWidth() const
{
    return (m_orientation == Orientation::Portrait ? 196 : 290) * PixelsPerUnit;
}

int RecordingPainter::pageHeight() const
{
    return (m_orientation == Orientation::Portrait ? 290 : 196) * PixelsPerUnit;
}

bool RecordingPainter::beginJob(const QString &title)
{
    // A job still open is left neither ended nor aborted and never reaches m_printed.
    if (m_open)
        ++m_stray;
    Job job;
    job.title = title;
    job.orientation = m_orientation;
    // A job starts on page 1, so newPage is needed from the second page on.
    job.pages = 1;
    m_jobs.append(job);
    m_open = true;
    return true;
}

void RecordingPainter::newPage()
{
    if (!m_open) {
        ++m_stray;
        return;
    }
    ++m_jobs.last().pages;
}

int RecordingPainter::pageNumber() const
{
    return m_open ? m_jobs.last().pages : 0;
}

bool RecordingPainter::endJob()
{
    if (!m_open) {
        ++m_stray;
        return false;
    }
    // Set before the copy below, so that the printed job carries it too.
    m_jobs.last().ended = true;
    m_open = false;
    // An ended job is closed for good: no later call aborts or changes it.
    m_printed.append(m_jobs.last());
    return true;
}

void RecordingPainter::abortJob()
{
    if (!m_open) {
        ++m_stray;
        return;
    }
    m_jobs.last().aborted = true;
    m_open = false;
}

void RecordingPainter::setFont(const QString &family, int pointSize, bool bold)
{
    m_font = family;
    m_size = pointSize;
    m_bold = bold;
}

int RecordingPainter::textWidth(const QString &text) const
{
    // "Leden" at 10 points gives 5 * 2 * 10 = 100 pixels.
    return int(text.size()) * CharWidthPerPoint * m_size;
}

int RecordingPainter::textHeight(const QString &) const
{
    return TextHeightPerPoint * m_size;
}

void RecordingPainter::drawText(int x, int y, const QString &text)
{
    if (!m_open) {
        ++m_stray;
        return;
    }
    // The page and font are stored with the text, so later setFont calls do not alter it.
    m_jobs.last().texts.append({m_jobs.last().pages, x, y, text, m_font, m_size, m_bold});
}

void RecordingPainter::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_open) {
        ++m_stray;
        return;
    }
    m_jobs.last().lines.append({m_jobs.last().pages, x1, y1, x2, y2});
}

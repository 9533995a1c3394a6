#pragma once

#include <QString>

// The drawing surface of every printed list: the printer of the user's
// choice (base/ui/printerpainter.h, paper or PDF) or, in tests, a recorder
// (base/recordingpainter.h) that keeps what was drawn where, so that layouts
// are compared line by line, never by pixels.
//
// Layouts (TPagina, the plain text printouts) work in page units and convert
// them to the painter's pixels with the printable size: 196 by 290 units in
// portrait, 290 by 196 in landscape. Positions are whole pixels from the top
// left corner of the printable area; a text is placed by its top left corner.
//
// One job is one printout of one copy: beginJob opens page 1, newPage opens
// the next and raises the page counter, endJob hands the job over, abortJob
// drops it so that nothing of it comes out. A painter may serve several jobs
// in a row (the copies of a printout), each starting again at page 1.
class PagePainter
{
public:
    enum class Orientation { Portrait, Landscape };

    virtual ~PagePainter() = default;

    // Only between jobs; the printable size follows at once.
    virtual void setOrientation(Orientation orientation) = 0;
    // The printable area in pixels for the current orientation.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // Opens a job with page 1; false when the printer cannot take one (the
    // reason in lastError).
    virtual bool beginJob(const QString &title) = 0;
    virtual void newPage() = 0;
    // The page of the open job, 1 for the first; 0 outside a job.
    virtual int pageNumber() const = 0;
    // Ends the job; false when its output could not be made (lastError).
    virtual bool endJob() = 0;
    // Drops the open job: nothing of it is printed.
    virtual void abortJob() = 0;
    virtual bool isPrinting() const = 0;
    virtual QString lastError() const { return {}; }

    virtual void setFont(const QString &family, int pointSize, bool bold) = 0;
    // Width and height in pixels of the text in the current font.
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight(const QString &text) const = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
};

/*
 * Records the drawing of a job as steps and paints them only when the job ends, so an aborted job
 * puts nothing on paper. Drawing calls between beginJob and endJob store their page number with
 * each step, and replay turns them into painter calls and page breaks. For a PDF file the painter
 * stays active from job to job until finish closes it; otherwise each job begins and ends its own.
 */
#include "base/ui/printerpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

PrinterPainter::PrinterPainter(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer))
{
    // A PDF file would be written anew by every job: its jobs share one file.
    m_separateJobs = m_printer->outputFormat() != QPrinter::PdfFormat;
    m_font = QFont(QStringLiteral("Courier New"), 10);
}

PrinterPainter::~PrinterPainter()
{
    // The result is lost here: a caller that must know whether the output was closed properly
    // calls finish itself first.
    finish();
}

bool PrinterPainter::finish()
{
    // A job still open is dropped, not printed.
    if (m_open)
        abortJob();
    if (m_painter && m_painter->isActive() && !m_painter->end()) {
        m_error = QStringLiteral("De uitvoer kon niet worden afgesloten.");
        return false;
    }
    // A failure of an earlier job counts too, even when closing succeeds.
    return m_error.isEmpty();
}

void PrinterPainter::setOrientation(Orientation orientation)
{
    // Within a PDF file the later jobs keep the page of the first.
    if (m_painter && m_painter->isActive())
        return;
    m_printer->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterPainter::pageWidth() const
{
    return m_printer->width();
}

int PrinterPainter::pageHeight() const
{
    return m_printer->height();
}

bool PrinterPainter::beginJob(const QString &title)
{
    if (m_open)
        abortJob();
    m_title = title;
    m_steps.clear();
    m_page = 1;
    m_open = true;
    return true;
}

void PrinterPainter::newPage()
{
    if (m_open)
        ++m_page;
}

int PrinterPainter::pageNumber() const
{
    // Pages count from 1, so 0 means that no job is open.
    return m_open ? m_page : 0;
}

bool PrinterPainter::endJob()
{
    if (!m_open)
        return false;
    m_open = false;
    const bool ok = replay();
    // The steps go even when replay failed; a retry has to draw the job again.
    m_steps.clear();
    return ok;
}

void PrinterPainter::abortJob()
{
    m_open = false;
    m_steps.clear();
}

bool PrinterPainter::replay()
{
    if (m_separateJobs && m_painter && m_painter->isActive())
        m_painter->end();
    if (!m_painter)
        m_painter = std::make_unique<QPainter>();
    if (m_painter->isActive()) {
        // The next job of a PDF file starts on a page of its own.
        m_printer->newPage();
    } else {
        // Set before begin, which starts the document; a PDF file thus keeps the title of its
        // first job.
        m_printer->setDocName(m_title);
        if (!m_painter->begin(m_printer.get())) {
            m_error =
                m_printer->outputFormat() == QPrinter::PdfFormat
                    ? QStringLiteral("Het bestand \"%1\" kon niet worden geschreven.").arg(m_printer->outputFileName())
                    : QStringLiteral("De printer \"%1\" kon niet worden gebruikt.").arg(m_printer->printerName());
            return false;
        }
    }
    m_painter->setPen(QPen(Qt::black, 0));
    int page = 1;
    // Page numbers only rise within a job, so one pass forward is enough. A step on page 1
    // followed by one on page 4 gives three page breaks, leaving pages 2 and 3 blank.
    for (const Step &s : m_steps) {
        while (page < s.page) {
            m_printer->newPage();
            ++page;
        }
        if (s.kind == Step::Kind::Line) {
            m_painter->drawLine(s.x1, s.y1, s.x2, s.y2);
        } else {
            m_painter->setFont(s.font);
            // The y of a step is the top of the text, while drawText wants the baseline: y 100
            // with an ascent of 12 draws at 112. The metrics are those of the printer, not the
            // screen.
            const QFontMetricsF metrics(s.font, m_printer.get());
            m_painter->drawText(QPointF(s.x1, s.y1 + metrics.ascent()), s.text);
        }
    }
    // Empty pages at the end of a job still come out.
    while (page < m_page) {
        m_printer->newPage();
        ++page;
    }
    if (m_separateJobs && !m_painter->end()) {
        m_error = QStringLiteral("De printer \"%1\" kon niet worden gebruikt.").arg(m_printer->printerName());
        return false;
    }
    return true;
}

void PrinterPainter::setFont(const QString &family, int pointSize, bool bold)
{
    m_font = QFont(family, pointSize, bold ? QFont::Bold : QFont::Normal);
    // "Courier New" is missing on most Linux desktops: take a fixed-pitch
    // font of the same metrics rather than a proportional one.
    if (family == QLatin1String("Courier New"))
        m_font.setStyleHint(QFont::TypeWriter);
}

int PrinterPainter::textWidth(const QString &text) const
{
    return int(QFontMetricsF(m_font, m_printer.get()).horizontalAdvance(text));
}

int PrinterPainter::textHeight(const QString &) const
{
    return int(QFontMetricsF(m_font, m_printer.get()).height());
}

void PrinterPainter::drawText(int x, int y, const QString &text)
{
    // The font is stored with the step, so a later setFont leaves text already recorded unchanged.
    if (m_open)
        m_steps.append({Step::Kind::Text, m_page, x, y, 0, 0, text, m_font});
}

void PrinterPainter::drawLine(int x1, int y1, int x2, int y2)
{
    if (m_open)
        m_steps.append({Step::Kind::Line, m_page, x1, y1, x2, y2, {}, {}});
}

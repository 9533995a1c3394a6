#pragma once

#include "base/pagepainter.h"

#include <QFont>
#include <QList>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

// A painter on a QPrinter: paper on a system printer, or a PDF file. The
// painter serves every copy of one printout; each job is kept in memory and
// handed to the printer only when it ends, so an aborted job leaves nothing.
// On a system printer every job is a spool job of its own; in a PDF file the
// jobs follow each other, each from a new page, and the file is complete
// when the painter is destroyed (or finish is called).
class PrinterPainter : public PagePainter
{
public:
    // Takes the printer, set up for its output (printer name or PDF file).
    explicit PrinterPainter(std::unique_ptr<QPrinter> printer);
    ~PrinterPainter() override;

    // Closes the output; false when the file or spool job could not be made.
    bool finish();

    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    bool beginJob(const QString &title) override;
    void newPage() override;
    int pageNumber() const override;
    bool endJob() override;
    void abortJob() override;
    bool isPrinting() const override { return m_open; }
    QString lastError() const override { return m_error; }
    void setFont(const QString &family, int pointSize, bool bold) override;
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;

private:
    struct Step
    {
        enum class Kind { Text, Line } kind;
        int page;
        int x1, y1, x2, y2;
        QString text;
        QFont font;
    };
    bool replay();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_separateJobs = true;
    bool m_open = false;
    int m_page = 0;
    QString m_title;
    QFont m_font;
    QList<Step> m_steps;
    QString m_error;
};

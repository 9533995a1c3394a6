#pragma once

#include "base/pagepainter.h"

#include <QList>
#include <QString>

// A painter that prints nothing and keeps every job, text and rule, for the
// tests of printed layouts. Its page has 10 pixels to a unit (1960 by 2900
// pixels in portrait) and simple font metrics: every character of any font
// is 2 pixels wide per point, every text 3 pixels high per point, so a
// layout's positions can be worked out by hand.
class RecordingPainter : public PagePainter
{
public:
    static constexpr int PixelsPerUnit = 10;
    static constexpr int CharWidthPerPoint = 2;
    static constexpr int TextHeightPerPoint = 3;

    struct Text
    {
        int page = 0;
        int x = 0;
        int y = 0;
        QString text;
        QString font;
        int size = 0;
        bool bold = false;
    };
    struct Line
    {
        int page = 0;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Job
    {
        QString title;
        Orientation orientation = Orientation::Portrait;
        int pages = 0;
        bool aborted = false;
        bool ended = false;
        QList<Text> texts;
        QList<Line> lines;
        // The texts of one page in drawing order.
        QList<Text> textsOn(int page) const;
    };

    const QList<Job> &jobs() const { return m_jobs; }
    // Jobs that were ended, not aborted: what came out of the printer. The
    // list is the painter's own and lives as long as it; a job in it stays
    // where it is until the next job ends.
    const QList<Job> &printedJobs() const { return m_printed; }
    // Drawing calls made while no job was open (a layout fault).
    int strayCalls() const { return m_stray; }

    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    bool beginJob(const QString &title) override;
    void newPage() override;
    int pageNumber() const override;
    bool endJob() override;
    void abortJob() override;
    bool isPrinting() const override { return m_open; }
    void setFont(const QString &family, int pointSize, bool bold) override;
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;

private:
    Orientation m_orientation = Orientation::Portrait;
    QList<Job> m_jobs;
    QList<Job> m_printed;
    bool m_open = false;
    int m_stray = 0;
    QString m_font = QStringLiteral("Courier New");
    int m_size = 10;
    bool m_bold = false;
};

// A painter that draws on a recorder it does not own: what a printer object
// hands out in tests, while the test keeps the recorder to look at.
class RecordingPainterRef : public PagePainter
{
public:
    explicit RecordingPainterRef(RecordingPainter &recorder) : m_r(recorder) {}
    void setOrientation(Orientation orientation) override { m_r.setOrientation(orientation); }
    int pageWidth() const override { return m_r.pageWidth(); }
    int pageHeight() const override { return m_r.pageHeight(); }
    bool beginJob(const QString &title) override { return m_r.beginJob(title); }
    void newPage() override { m_r.newPage(); }
    int pageNumber() const override { return m_r.pageNumber(); }
    bool endJob() override { return m_r.endJob(); }
    void abortJob() override { m_r.abortJob(); }
    bool isPrinting() const override { return m_r.isPrinting(); }
    void setFont(const QString &family, int pointSize, bool bold) override { m_r.setFont(family, pointSize, bold); }
    int textWidth(const QString &text) const override { return m_r.textWidth(text); }
    int textHeight(const QString &text) const override { return m_r.textHeight(text); }
    void drawText(int x, int y, const QString &text) override { m_r.drawText(x, y, text); }
    void drawLine(int x1, int y1, int x2, int y2) override { m_r.drawLine(x1, y1, x2, y2); }

private:
    RecordingPainter &m_r;
};

#include "app/ui/stijlicoon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// Every question is passed to the style's icon, made on the first question.
// The sizes are those of device pixels at a ratio of one (the only ratio the
// engine is made for), so nothing is scaled twice.
class StijlIcoonEngine : public QIconEngine
{
public:
    StijlIcoonEngine(QStyle::StandardPixmap welk, QWidget *widget)
        : m_welk(welk), m_widget(widget), m_echt(std::make_shared<QIcon>())
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        echt().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return echt().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return echt().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return echt().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return echt().availableSizes(mode, state);
    }
    QString iconName() override { return echt().name(); }
    // A standard icon of the style is never empty: asking does not read it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("StijlIcoon"); }
    // A copy shares the icon, read once for all copies.
    QIconEngine *clone() const override { return new StijlIcoonEngine(*this); }

private:
    const QIcon &echt()
    {
        if (m_echt->isNull()) {
            const QStyle *stijl = m_widget ? m_widget->style() : nullptr;
            *m_echt = stijl ? stijl->standardIcon(m_welk) : QIcon();
        }
        return *m_echt;
    }

    QStyle::StandardPixmap m_welk;
    QPointer<QWidget> m_widget;
    std::shared_ptr<QIcon> m_echt;
};

} // namespace

QIcon UitgesteldStijlIcoon(QStyle::StandardPixmap welk, QWidget *widget)
{
    if (qGuiApp->devicePixelRatio() > 1.0)
        return widget->style()->standardIcon(welk);
    return QIcon(new StijlIcoonEngine(welk, widget));
}

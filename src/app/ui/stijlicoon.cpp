#include "app/ui/stijlicoon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Every question is passed to the style's icon, made on the first question.
// The sizes are those of device pixels at a ratio of one (the only ratio the
// engine is made for), so nothing is scaled twice.
class StijlIcoonEngine : public QIconEngine
{
public:
    explicit StijlIcoonEngine(std::function<QIcon()> maak) : m_maak(std::move(maak)), m_echt(std::make_shared<QIcon>())
    {}

    // The rectangle is the one the icon's own size fitted already: its
    // pixmap of that size fills it, as the style's pixmap and theme icons
    // draw themselves (fitting it again would round an oblong icon twice).
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, echt().pixmap(rect.size(), 1.0, mode, state));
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
        if (m_echt->isNull())
            *m_echt = m_maak();
        return *m_echt;
    }

    std::function<QIcon()> m_maak;
    std::shared_ptr<QIcon> m_echt;
};

} // namespace

QIcon UitgesteldStijlIcoon(QStyle::StandardPixmap welk, QWidget *widget)
{
    if (qGuiApp->devicePixelRatio() > 1.0)
        return widget->style()->standardIcon(welk);
    return QIcon(new StijlIcoonEngine(
        [welk, w = QPointer<QWidget>(widget)]() { return w ? w->style()->standardIcon(welk) : QIcon(); }));
}

QIcon UitstelStijl::standardIcon(StandardPixmap welk, const QStyleOption *optie, const QWidget *widget) const
{
    const bool uitbreiding = welk == SP_ToolBarHorizontalExtensionButton || welk == SP_ToolBarVerticalExtensionButton;
    // A plain option (its direction) is kept as it is now; any other kind
    // is asked at once.
    if (!uitbreiding || (optie && optie->type != QStyleOption::SO_Default) || qGuiApp->devicePixelRatio() > 1.0)
        return QProxyStyle::standardIcon(welk, optie, widget);
    std::optional<QStyleOption> kopie;
    if (optie)
        kopie = *optie;
    return QIcon(new StijlIcoonEngine(
        [welk, kopie, stijl = QPointer<QStyle>(baseStyle()), w = QPointer<QWidget>(const_cast<QWidget *>(widget))]() {
            return stijl ? stijl->standardIcon(welk, kopie ? &*kopie : nullptr, w) : QIcon();
        }));
}

#include "base/ui/schuifvlak.h"

#include <QScrollBar>
#include <QStyle>

Schuifvlak::Schuifvlak(QWidget *pagina, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(pagina->objectName());
    pagina->setObjectName(pagina->objectName() + QStringLiteral("Inhoud"));
    setFrameShape(QFrame::NoFrame);
    // The area itself shows nothing to type in: Tab goes past it to the
    // page's fields, and the area scrolls to the field that gets the focus.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(pagina);
}

QSize Schuifvlak::sizeHint() const
{
    const int balk = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return widget()->sizeHint() + QSize(balk + 2 * frameWidth(), 2 * frameWidth());
}

QSize Schuifvlak::minimumSizeHint() const
{
    const int balk = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return {widget()->minimumSizeHint().width() + balk + 2 * frameWidth(), QScrollArea::minimumSizeHint().height()};
}

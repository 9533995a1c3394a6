#pragma once

#include <QScrollArea>

// A page of a dialog that scrolls up and down where the screen is too low
// for it. The area asks for the page's whole size, so that the dialog opens
// showing all of it where there is room, and keeps room for its scroll bar
// beside the page, so that the page never needs to scroll sideways. It
// stands in a stack in the page's place and takes over the page's name.
class Schuifvlak : public QScrollArea
{
    Q_OBJECT
public:
    explicit Schuifvlak(QWidget *pagina, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

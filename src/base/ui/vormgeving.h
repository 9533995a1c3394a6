#pragma once

#include <QList>

class QAbstractItemView;
class QComboBox;
class QString;
class QLineEdit;
class QTableView;
class QWidget;

// The looks the dialogs share, set in one place.
namespace Vormgeving {

// A key field as the club dialogs show it: bold blue text.
void BlauwVet(QWidget *widget);
// Bold text in the given colour (red for a fixed key, for example).
void Vet(QWidget *widget, const char *colour);
// A field that cannot be typed into, greyed like a button face, or back to
// the normal window colour.
void Grijs(QWidget *widget, bool grijs);
// An edit whose letters become capitals as they are typed.
void Hoofdletters(QLineEdit *edit);
// A read-only grid that selects whole rows, one at a time.
void RijRaster(QTableView *grid);
// A field of one character: a character typed while it is full replaces
// the one there (a stored blank, which the eye does not see, included).
void EenTeken(QLineEdit *edit);
// A short field (its maximum length set): a character typed while it is
// full replaces what it holds, instead of being refused without a sign.
void VolVervangen(QLineEdit *edit);
// A drop-down list never narrower than its longest item, also where it is
// filled after it was first shown and its row is short of room.
void HeleItems(QComboBox *combo);
// Tab goes through the widgets in this order (the order they stand on the
// screen, where that differs from the order they were made in).
void TabVolgorde(const QList<QWidget *> &widgets);

// The width a window needs to show its whole title in the title bar: the
// title in the bold font of title bars, with room for the window's icon and
// its buttons.
int TitelBreedte(const QString &titel);

// The hourglass while long work runs; the normal cursor again when it ends,
// also when the work ends by an error.
class WachtCursor
{
public:
    WachtCursor();
    ~WachtCursor();
    WachtCursor(const WachtCursor &) = delete;
    WachtCursor &operator=(const WachtCursor &) = delete;
};

} // namespace Vormgeving

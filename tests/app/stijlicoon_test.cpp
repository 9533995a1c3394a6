#include "app/ui/stijlicoon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QImage geschilderd(const QIcon &icoon, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    QImage beeld(140, 140, QImage::Format_ARGB32_Premultiplied);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    icoon.paint(&p, rect, Qt::AlignCenter, mode, state);
    return beeld;
}

// The icon read late draws and measures as the style's own, in every size,
// mode and state the tool bar and its disabled look can ask for.
TEST(StijlIcoon, DrawsAsTheStylesOwnIcon)
{
    QWidget venster;
    const QStyle::StandardPixmap soorten[] = {QStyle::SP_DirHomeIcon, QStyle::SP_ComputerIcon,
                                              QStyle::SP_MessageBoxInformation, QStyle::SP_DialogCloseButton,
                                              QStyle::SP_DriveNetIcon};
    const QIcon::Mode modi[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const QStyle::StandardPixmap soort : soorten) {
        const QIcon eigen = venster.style()->standardIcon(soort);
        const QIcon laat = UitgesteldStijlIcoon(soort, &venster);
        ASSERT_FALSE(laat.isNull());
        EXPECT_EQ(laat.availableSizes(), eigen.availableSizes()) << soort;
        for (const int maat : {8, 16, 22, 32, 48, 128, 200})
            for (const QIcon::Mode mode : modi)
                for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                    const QSize s(maat, maat);
                    EXPECT_EQ(laat.actualSize(s, mode, state), eigen.actualSize(s, mode, state)) << soort << " " << maat;
                    EXPECT_EQ(laat.pixmap(s, mode, state).toImage(), eigen.pixmap(s, mode, state).toImage())
                        << soort << " " << maat << " " << mode;
                    const QRect rect(3, 5, maat < 130 ? maat : 130, maat < 130 ? maat + 4 : 130);
                    EXPECT_EQ(geschilderd(laat, rect, mode, state), geschilderd(eigen, rect, mode, state))
                        << soort << " " << maat << " " << mode;
                }
        // The greyed look of a disabled button is made from the normal pixmap.
        const QPixmap normaal = laat.pixmap(QSize(32, 32));
        QStyleOption optie;
        EXPECT_EQ(venster.style()->generatedIconPixmap(QIcon::Disabled, normaal, &optie).toImage(),
                  venster.style()->generatedIconPixmap(QIcon::Disabled, eigen.pixmap(QSize(32, 32)), &optie).toImage());
    }
}

// A tool button lays out the same with either icon: the window's size does
// not wait for the images.
TEST(StijlIcoon, ToolButtonKeepsItsSize)
{
    QToolBar balk;
    balk.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    balk.setIconSize(QSize(32, 32));
    QAction *eigen = balk.addAction(balk.style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Inkorflijsten"));
    QAction *laat = balk.addAction(UitgesteldStijlIcoon(QStyle::SP_FileIcon, &balk), QStringLiteral("Inkorflijsten"));
    EXPECT_EQ(balk.widgetForAction(laat)->sizeHint(), balk.widgetForAction(eigen)->sizeHint());
}

} // namespace

#include "app/ui/stijlicoon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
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

// The late icon draws and measures as the style's own, in every size, mode
// and state the tool bar and its disabled look can ask for.
void vergelijk(const QIcon &laat, const QIcon &eigen, const QStyle *stijl, int soort)
{
    const QIcon::Mode modi[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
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
    EXPECT_EQ(stijl->generatedIconPixmap(QIcon::Disabled, normaal, &optie).toImage(),
              stijl->generatedIconPixmap(QIcon::Disabled, eigen.pixmap(QSize(32, 32)), &optie).toImage());
}

TEST(StijlIcoon, DrawsAsTheStylesOwnIcon)
{
    QWidget venster;
    const QStyle::StandardPixmap soorten[] = {QStyle::SP_DirHomeIcon, QStyle::SP_ComputerIcon,
                                              QStyle::SP_MessageBoxInformation, QStyle::SP_DialogCloseButton,
                                              QStyle::SP_DriveNetIcon};
    for (const QStyle::StandardPixmap soort : soorten)
        vergelijk(UitgesteldStijlIcoon(soort, &venster), venster.style()->standardIcon(soort), venster.style(), soort);
}

// The program's style gives the overflow buttons' icons late, for either
// direction of writing, and every other icon as its base style does.
TEST(StijlIcoon, TheProgramsStyleDrawsTheOverflowIconsAsItsBase)
{
    UitstelStijl stijl(QStyleFactory::create(QStringLiteral("fusion")));
    const QStyle *basis = stijl.baseStyle();
    QStyleOption rechtsNaarLinks;
    rechtsNaarLinks.direction = Qt::RightToLeft;
    QStyleOption linksNaarRechts;
    for (const QStyle::StandardPixmap soort :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const QStyleOption *optie :
             std::initializer_list<const QStyleOption *>{nullptr, &rechtsNaarLinks, &linksNaarRechts})
            vergelijk(stijl.standardIcon(soort, optie), basis->standardIcon(soort, optie), basis, soort);
    EXPECT_NE(basis->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rechtsNaarLinks).pixmap(16).toImage(),
              basis->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &linksNaarRechts).pixmap(16).toImage());
    vergelijk(stijl.standardIcon(QStyle::SP_DirHomeIcon), basis->standardIcon(QStyle::SP_DirHomeIcon), basis,
              QStyle::SP_DirHomeIcon);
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

/*
 * Runs one loft-list upload at a time behind a disabled window; the inner scope ends the hourglass
 * before the window takes input again.
 */
#include "transmission/ui/hoklijstuploader.h"

#include "base/messages.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "transmission/hoklijstupload.h"
#include "transmission/uploadaccount.h"

#include <QWidget>

void HoklijstUploader::Uploaden(QWidget *venster)
{
    // The event loop turns during the post, so a second call can arrive before the first has
    // returned; it does nothing.
    if (m_bezig)
        return;
    m_bezig = true;
    venster->setEnabled(false);
    {
        Vormgeving::WachtCursor zandloper;
        HoklijstUpload upload(m_ctx.msg, m_poster);
        Probeer(m_ctx.msg, [&]() { upload.UploadHoklijsten(m_ctx.dm.tbHoklijsten, UploadAccount::Lees()); });
    }
    venster->setEnabled(true);
    m_bezig = false;
}

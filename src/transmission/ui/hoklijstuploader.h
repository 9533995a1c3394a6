#pragma once

#include "transmission/uploadposter.h"

struct AppContext;
class QWidget;

// The loft-list window's "Uploaden hoklijsten naar Tordelserver": the whole
// register uploaded with the hourglass shown, the window closed to input
// while the post runs. The window keeps one uploader and refuses to close
// while IsBezig.
class HoklijstUploader
{
public:
    explicit HoklijstUploader(AppContext &context) : m_ctx(context) {}

    void Uploaden(QWidget *venster);
    bool IsBezig() const { return m_bezig; }
    UploadPoster &Poster() { return m_poster; }

private:
    AppContext &m_ctx;
    UploadPoster m_poster;
    bool m_bezig = false;
};

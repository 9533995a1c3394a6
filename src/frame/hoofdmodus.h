/*
 * Gives the settings the mode and data folder of a Hoofd, asked anew at each call so that a switch
 * shows at once.
 */
#pragma once

#include "frame/hoofd.h"
#include "frame/instellingen.h"

// The settings follow the main window's mode.
class HoofdModus : public Modusbron
{
public:
    explicit HoofdModus(const Hoofd &hoofd) : m_hoofd(hoofd) {}
    QString GetGroep() const override { return m_hoofd.GetGroep(); }
    QString GetDatamap() const override { return m_hoofd.GetDatamap(); }

private:
    // A reference, so the Hoofd must outlive this object.
    const Hoofd &m_hoofd;
};

#pragma once

#include "base/bestandskiezer.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

// Stands in for the user at the file dialogs of a test: each dialog gets
// the next answer (a path; empty is a cancel), and what each asked and
// where it would have started is kept. A dialog with no answer left fails
// the test.
struct Bestandsantwoorden
{
    struct Gevraagd
    {
        Bestandskiezer::Vraag vraag;
        Bestandskiezer::Start start;
    };

    QStringList antwoorden = {};
    QList<Gevraagd> gevraagd = {};

    void koppel(Bestandskiezer &kiezer)
    {
        kiezer.ZetDialoog([this](QObject *, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start) {
            gevraagd.append({vraag, start});
            if (antwoorden.isEmpty()) {
                ADD_FAILURE() << "Onverwachte bestandsdialoog: " << vraag.titel.toStdString();
                return QString();
            }
            return antwoorden.takeFirst();
        });
    }
};

// A dialog answered with the one path, as often as it is shown.
inline Bestandskiezer::Dialoog antwoord(const QString &pad)
{
    return [pad](QObject *, const Bestandskiezer::Vraag &, const Bestandskiezer::Start &) { return pad; };
}

// A dialog answered with what pad holds when it is shown.
inline Bestandskiezer::Dialoog antwoordUit(const QString &pad)
{
    return [&pad](QObject *, const Bestandskiezer::Vraag &, const Bestandskiezer::Start &) { return pad; };
}
